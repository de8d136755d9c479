/*
 * Connects the return window to its document commands: attach sets the handlers on menus and
 * buttons, and loadSavedReturn serves the load of a saved return. The handlers hold the app and
 * the form by reference, so both must outlive them.
 */
#include "formba/documents/FormBADocuments.h"

#include <memory>

#include "formba/documents/PrintedFormBA.h"
#include "formba/documents/ReturnFiles.h"
#include "formba/documents/ScheduleSheets.h"

namespace levora::formba {

FormBAExtension FormBADocumentsExtension() {
    FormBAExtension e;
    e.attach = [](frmFormBA& form) {
        shell::App& app = form.app();
        form.mnuPreviewSheet.onClick = [&app, &form] { mnuPreviewSheet_Click(app, form); };
        form.mnuPrintSheet.onClick = [&app, &form] { mnuPrintSheet_Click(app, form); };
        if (form.legacy()) return;
        // Generate and Import share this one state; their copies of the pointer keep it alive
        // after attach returns.
        auto state = std::make_shared<ReturnFileState>();
        form.btnGenerate.onClick = [&app, &form, state] { btnGenerate_Click(app, form, *state); };
        form.saveReturn = [&app, &form] { return cmdSave_Click(app, form); };
        form.cmdValidatitor.onClick = [&app, &form] { cmdValidatitor_Click(app, form); };
        form.btnImport.onClick = [&app, &form, state] { btnImport_Click(app, form, *state); };
        form.cmdPreview.onClick = [&app, &form] { cmdPreview_Click(app, form); };
        form.cmdPrint.onClick = [&app, &form] { cmdPrint_Click(app, form); };
        // Set on the app, not the form: a later attach replaces it, and it captures no window.
        app.hooks.makeFormBAReport = [&app] { return PrintDialogFormBAReport(app); };
    };
    e.loadSavedReturn = [](frmFormBA& form) {
        return !form.legacy() && LoadSavedReturn(form.app(), form);
    };
    return e;
}

}  // namespace levora::formba
