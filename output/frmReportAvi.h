#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/App.h"

namespace levora::output {

inline constexpr std::string_view ReportAnimationFile = "LevoraRep.avi";

// The waiting window a report operation may show while it works: an
// animation and a blinking "Please Wait....".
class frmReportAvi : public ui::Form {
  public:
    static constexpr int BlinkInterval = 400;

    explicit frmReportAvi(shell::App& app);

    void Form_Load() override;
    void Form_Resize() override;
    void Form_Activate() override { Timer1.setEnabled(true); }
    void Form_Deactivate() override { Timer1.setEnabled(false); }
    void Form_Unload(int& /*cancel*/) override { Timer1.setEnabled(false); }
    void Timer1_Timer() { labWait.setVisible(!labWait.visible()); }

    ui::Animation anmReport{*this, "anmReport"};
    ui::Label labWait{*this, "labWait"};
    ui::Timer Timer1{*this, "Timer1"};

  private:
    shell::App& app_;
};

}  // namespace levora::output
