#pragma once

#include <vector>

#include "shell/App.h"

namespace levora::assets {

// Makes the asset forms reachable by name through the App.
void registerAssetForms(shell::App& app);

// Shows the asset computation form for the assessee's own assets. An instance
// still loaded for a schedule is unloaded first: its OK would store that
// schedule's lines as the assessee's own. The caller clears the mode flags.
ui::Form& showAssetFormNormal(shell::App& app, ui::Form* owner = nullptr);

// The totals the year's stored schedules hand to the start form's boxes:
// each schedule's form, loaded out of sight in its normal mode, works its
// total out as for a person and is let go again.
std::vector<shell::ScheduleTotal> storedScheduleTotals(shell::App& app);

}  // namespace levora::assets
