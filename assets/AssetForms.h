#pragma once

#include "shell/App.h"

namespace levora::assets {

// Makes the asset forms reachable by name through the App.
void registerAssetForms(shell::App& app);

// Shows the asset computation form for the assessee's own assets. An instance
// still loaded for a schedule is unloaded first: its OK would store that
// schedule's lines as the assessee's own. The caller clears the mode flags.
ui::Form& showAssetFormNormal(shell::App& app, ui::Form* owner = nullptr);

}  // namespace levora::assets
