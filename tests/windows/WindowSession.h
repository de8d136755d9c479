#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/basic/Clock.h"
#include "platform/ui/Form.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "shell/App.h"
#include "testing/FakeLauncher.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempInstallation.h"

namespace levora::windows {

// One run of a wealth-tax program with real Qt windows: an installation on
// the current database layout with one assessee, every window of the build
// registered, start-up done (the start form is loaded, not shown).
class WindowSession {
  public:
    explicit WindowSession(shell::Edition edition);
    ~WindowSession();

    // The program started again on the same installation, as after Exit.
    void restart();

    shell::App& app() { return *app_; }
    ui::qt::QtFrontEnd& frontEnd() { return *frontEnd_; }
    ui::Form& form(const std::string& name) { return app_->form(name); }
    template <class T>
    T& form(const std::string& name) {
        return app_->form<T>(name);
    }
    // Shows a form and lets Qt draw it.
    ui::Form& show(const std::string& name);
    ui::qt::FormWindow& window(ui::Form& form) { return frontEnd_->window(form); }
    // Lets Qt handle what is pending, then the host's idle work.
    void settle();
    // Runs a control's timer until it stops itself (a panel's slide).
    void runTimerOut(ui::Timer& timer);

    testing::TempInstallation installation;
    testing::ScriptedDialogs dialogs;
    basic::ManualClock clock{std::chrono::local_days{std::chrono::year{2014} / 8 / 1}};
    testing::FakeLauncher launcher;

  private:
    void start();

    shell::Edition edition_;
    std::unique_ptr<shell::App> app_;
    std::unique_ptr<ui::qt::QtFrontEnd> frontEnd_;
};

// One state of one window, as a person meets it. `enter` brings the window
// into the state through the forms (as the program's own code or a click
// would); `panels` names the frames opened in this state, which must lie
// wholly in front of whatever they cover.
struct WindowState {
    std::string form;
    shell::Edition edition;
    std::string state;
    std::function<void(WindowSession&)> enter;
    std::vector<std::string> panels;
};

// An edition in test names: "Current" or "Legacy".
std::string editionTestName(shell::Edition edition);

// Test output names a state by its form, edition and state.
void PrintTo(const WindowState& state, std::ostream* out);

// Every window of the programs in every state its design puts it in.
const std::vector<WindowState>& windowStates();

}  // namespace levora::windows
