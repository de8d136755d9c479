/*
 * Makes each output form available to the shell under a name and fills two App hooks with lambdas
 * that forward to the preview functions. The lambdas hold app by reference, which suits hooks that
 * are stored in that same App.
 */
#include "output/OutputForms.h"

#include "output/RepZizaraZez.h"
#include "output/frmChallan282.h"
#include "output/frmPrint.h"
#include "output/frmRepPreview.h"
#include "output/frmReportAvi.h"
#include "output/frmSprPreview.h"

namespace levora::output {

void registerOutputForms(shell::App& app) {
    app.registerForm<frmSprPreview>("frmSprPreview");
    app.registerForm<frmRepPreview>("frmRepPreview");
    app.registerForm<frmPrint>(std::string(shell::PrintDialogFormName));
    app.registerForm<frmChallan282>(std::string(ChallanFormName));
    app.registerForm<frmReportAvi>("frmReportAvi");
    app.hooks.previewWealthStatement = [&app] { PreviewWealthStatement(app); };
    app.hooks.previewGridSheet = [&app](ui::Grid& grid) { previewSheet(app, grid); };
}

}  // namespace levora::output
