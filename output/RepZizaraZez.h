#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/report/Report.h"
#include "shell/App.h"

namespace levora::output {

inline constexpr std::string_view RepZizaraZezLayout = "RepZizaraZez.rpt";

// A new statement of wealth tax from its layout. Its header reads the year
// and the address, its details the computation of the start form, each time
// they are formatted.
std::unique_ptr<report::Report> makeRepZizaraZez(shell::App& app);

// The statement's data source: the assessee's master row (no row when the
// master has none), read through the assessee database file.
report::RowSet StatementData(shell::App& app);

// The start form's "Statement of Wealth Tax": a new statement with its data,
// shown in the preview window.
void PreviewWealthStatement(shell::App& app);

// The statement's joins of address parts.
std::string FlatPremiseAddr(std::string_view first, std::string_view second);
std::string Address34(std::string_view first, std::string_view second);
std::string CityDistAddr(std::string_view city, std::string_view district);

// The rate line for the first year of the assessment year.
std::string RateLine(std::string_view ayStartYear);

}  // namespace levora::output
