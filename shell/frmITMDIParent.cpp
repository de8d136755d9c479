#include "shell/frmITMDIParent.h"

#include "shell/frmWealthMain.h"

namespace levora::shell {

frmITMDIParent::frmITMDIParent(App& app)
    : ui::Form(app.forms(), std::string(MdiParentFormName)), app_(app) {
    setMdiParent(true);
    move(0, 0, 15360, 11520);
}

void frmITMDIParent::MDIForm_Load() {
    setWindowState(ui::WindowState::Maximized);
    if (app_.edition() == Edition::Legacy) {
        setCaption(" - A.Y. - " + app_.run.CurrentAY.AYStartYear());
        return;
    }
    const auto& main = app_.form<frmWealthMain>(WealthMainFormName);
    setCaption(main.txtAssesseeName.text() + " - A.Y. - " + main.cboFY.text());
}

// Its child windows close with it; a child that would lose typed work asks,
// and one that stays keeps the parent open around it.
void frmITMDIParent::Form_Unload(int& cancel) {
    for (ui::Form* child : app_.forms().loadedForms()) {
        if (child == this || !child->isMdiChild()) continue;
        if (!app_.forms().unload(*child, ui::unload_mode::FormMDIForm)) {
            cancel = 1;
            return;
        }
    }
}

void registerShellForms(App& app) {
    app.registerForm<frmWealthMain>(std::string(WealthMainFormName));
    app.registerForm<frmITMDIParent>(std::string(MdiParentFormName));
}

}  // namespace levora::shell
