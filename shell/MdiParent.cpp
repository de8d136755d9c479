/*
 * Sets up the parent window, maximizes and captions it on load, and registers the shell's two
 * forms.
 */
#include "shell/MdiParent.h"

#include "shell/WealthMain.h"

namespace levora::shell {

MdiParentForm::MdiParentForm(App& app)
    : ui::Form(app.forms(), std::string(MdiParentFormName)), app_(app) {
    setMdiParent(true);
    move(0, 0, 15360, 11520);
}

void MdiParentForm::MDIForm_Load() {
    setWindowState(ui::WindowState::Maximized);
    if (app_.edition() == Edition::Legacy) {
        setCaption(" - A.Y. - " + app_.AYStartYear);
        return;
    }
    // Asking for the main form loads it if needed, so its boxes are there before the caption reads
    // them.
    const auto& main = app_.form<WealthMainForm>(WealthMainFormName);
    setCaption(main.txtAssesseeName.text() + " - A.Y. - " + main.cboFY.text());
}

// No form is created yet; each is built when first asked for by name, so this must run before
// that.
void registerShellForms(App& app) {
    app.registerForm<WealthMainForm>(std::string(WealthMainFormName));
    app.registerForm<MdiParentForm>(std::string(MdiParentFormName));
}

}  // namespace levora::shell
