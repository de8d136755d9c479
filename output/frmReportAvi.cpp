#include "output/frmReportAvi.h"

#include <algorithm>

namespace levora::output {

frmReportAvi::frmReportAvi(shell::App& app) : ui::Form(app.forms(), "frmReportAvi"), app_(app) {
    setCaption("Levora - Generating Report");
    setBorderStyle(ui::FormBorderStyle::FixedSingle);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    move(0, 0, 6000, 3600);
    setWindowState(ui::WindowState::Maximized);
    anmReport.move(1200, 600, 3600, 1800);
    anmReport.setAutoPlay(true);
    labWait.move(1200, 2640, 3600, 315);
    labWait.setCaption("Please Wait....");
    // The window's face; the label keeps its own size.
    labWait.setFontName(ui::face::MsSansSerif);
    labWait.setFontSize(8.25);
    labWait.setFontBold(true);
    labWait.setAlignment(ui::Alignment::Center);
    Timer1.setInterval(BlinkInterval);
    Timer1.setEnabled(false);
    Timer1.onTimer = [this] { Timer1_Timer(); };
}

void frmReportAvi::Form_Resize() {
    // The animation and the text stay in the middle of the maximised window.
    const double left = std::max(0.0, (width() - anmReport.width()) / 2);
    const double top = std::max(0.0, (height() - anmReport.height() - 360) / 2);
    anmReport.move(left, top, anmReport.width(), anmReport.height());
    labWait.move(left, top + anmReport.height() + 45, labWait.width(), labWait.height());
}

void frmReportAvi::Form_Load() {
    try {
        anmReport.open(app_.programFolder() / ReportAnimationFile);
    } catch (const RuntimeError& e) {
        // The window still opens; only the animation is missing.
        app_.reportError("ReportAvi - Form_Load", e);
    }
}

}  // namespace levora::output
