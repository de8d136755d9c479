#pragma once

#include <optional>
#include <vector>

#include "shell/App.h"

namespace levora::assets {

// The totals the year's stored schedules hand to the start form's boxes, read
// from what each schedule stores and worked out as its form shows them when
// it opens, without loading the form. A schedule whose stored rows cannot all
// be read as its form reads them (a table missing, a figure no number), or
// whose form is open, is left out: its form says what is wrong when opened.
std::vector<shell::ScheduleTotal> storedScheduleTotals(shell::App& app);

// Each schedule's own total, or nothing when it cannot be read.
std::optional<double> storedAssetFormTotal(shell::App& app);
std::optional<double> storedDeemedAssetsTotal(shell::App& app);
std::optional<double> storedExemptedAssetsTotal(shell::App& app);

}  // namespace levora::assets
