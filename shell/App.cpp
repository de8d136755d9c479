/*
 * Builds the run's shared state on the services it is handed, sends failures in form handlers to
 * the shared error report, and ends the run.
 */
#include "shell/App.h"

#include <utility>

#include "platform/process/Desktop.h"

namespace levora::shell {

// Members are built in their declared order, so errors_ and forms_ can read services_ once the
// parameter has been moved into it.
App::App(Edition edition, AppServices services)
    : edition_(edition),
      services_(std::move(services)),
      errors_(services_.programFolder, services_.clock, services_.dialogs),
      forms_(services_.dialogs) {
    version = {LEVORA_VERSION_MAJOR, LEVORA_VERSION_MINOR, LEVORA_VERSION_PATCH};
    computerNameSource = [] { return process::computerName(); };
    services_.dialogs.setProgramTitle(std::string(ProgramTitle));
    // A failing event handler is logged and shown, never the end of the program.
    forms_.setErrorReporter([this](const std::string& context, const RuntimeError& error) {
        reportError(context, error);
    });
}

ui::MsgResult App::reportError(std::string_view context, const RuntimeError& error) const {
    return errors_.report(context, error);
}

void App::EndProgram() {
    programEnded_ = true;
    hooks.onEndProgram();
}

}  // namespace levora::shell
