#pragma once

#include "shell/App.h"

namespace levora::output {

// Makes the output windows reachable by name through the App and sets the
// App's hooks they serve (the wealth statement and grid sheet previews).
void registerOutputForms(shell::App& app);

}  // namespace levora::output
