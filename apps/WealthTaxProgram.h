#pragma once

#include <functional>

#include "formba/screen/frmFormBA.h"
#include "shell/App.h"

namespace levora::apps {

// What an edition adds to the return window before its documents (the earlier
// edition's page handlers); empty for none.
using EditionFormBA = std::function<formba::FormBAExtension(shell::App&)>;

// Runs one edition of the wealth-tax program on its command line; the exit
// status of the program.
int runWealthTax(int argc, char* argv[], shell::Edition edition,
                 const EditionFormBA& editionFormBA);

}  // namespace levora::apps
