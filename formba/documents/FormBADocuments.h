#pragma once

#include "formba/screen/frmFormBA.h"
#include "shell/App.h"

namespace levora::formba {

// The return window's document commands: e-Return, Save, the validator,
// Import XML, the data-file branch of the load, and the sheet menu; added to
// the window when it is registered. The earlier edition gets the sheet menu
// alone.
FormBAExtension FormBADocumentsExtension();

}  // namespace levora::formba
