#include "output/OutputForms.h"

#include "output/frmSprPreview.h"

namespace levora::output {

void registerOutputForms(shell::App& app) { app.registerForm<frmSprPreview>("frmSprPreview"); }

}  // namespace levora::output
