#pragma once

#include "shell/App.h"

namespace levora::output {

// Makes the output windows reachable by name through the App.
void registerOutputForms(shell::App& app);

}  // namespace levora::output
