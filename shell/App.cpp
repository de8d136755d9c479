#include "shell/App.h"

#include <utility>

namespace levora::shell {

App::App(Edition edition, AppServices services)
    : edition_(edition),
      services_(std::move(services)),
      errors_(services_.programFolder, services_.clock, services_.dialogs),
      forms_(services_.dialogs) {
    services_.dialogs.setProgramTitle(std::string(ProgramTitle));
    // A failing event handler is logged and shown, never the end of the program.
    forms_.setErrorReporter([this](const std::string& context, const RuntimeError& error) {
        reportError(context, error);
    });
}

ui::MsgResult App::reportError(std::string_view context, const RuntimeError& error) const {
    return errors_.report(context, error);
}

}  // namespace levora::shell
