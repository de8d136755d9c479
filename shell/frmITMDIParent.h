#pragma once

#include <string_view>

#include "platform/ui/Form.h"
#include "shell/App.h"

namespace levora::shell {

inline constexpr std::string_view MdiParentFormName = "frmITMDIParent";

// The window that hosts the return form; it opens maximised and takes its
// caption from the start form when it loads.
class frmITMDIParent : public ui::Form {
  public:
    explicit frmITMDIParent(App& app);
    void Form_Load() override { MDIForm_Load(); }
    void Form_Unload(int& cancel) override;
    void MDIForm_Load();

  private:
    App& app_;
};

// Registers the start form and the MDI parent with the App.
void registerShellForms(App& app);

}  // namespace levora::shell
