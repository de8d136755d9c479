#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/report/Report.h"
#include "shell/App.h"

namespace levora::legacy {

// The earlier edition's printed Form BA, a layout file in the program
// folder's Report/ folder.
inline constexpr std::string_view FormBAReportFolder = "Report";
inline constexpr std::string_view FormBALayoutFile = "FormBA.rpt";

std::filesystem::path FormBALayoutPath(const std::filesystem::path& programFolder);

// A new FormBA report for one preview, print or export: the layout with the
// format handlers of its three filled sections, which read the Form BA screen
// (loading it when it is not) each time the engine formats them.
report::Report FormBA(shell::App& app);

// The controls of the screen the printed form reads: the field lists' and
// the grids the statement sections walk.
std::vector<std::string_view> printedControls();

// The section procedures, each writing its section's objects from the screen.
void General_Format(shell::App& app, report::Section& section);
void NetWealthandTaxStatementPart1_Format(shell::App& app, report::Section& section);
void NetWealthandTaxStatementPart2_Format(shell::App& app, report::Section& section);

// A printed amount's whole rupees: the text as a number (blanks round it and
// digit grouping allowed, nothing else), rounded half to even to a 32-bit
// whole number; nothing for a text that is no number or does not fit.
std::optional<std::int32_t> wholeRupees(std::string_view text);

}  // namespace levora::legacy
