// The run of either edition of Levora Wealth Tax: builds the App with the real
// services and the Qt front end, hands over the command line and runs until
// the start form ends the program.

#include "apps/WealthTaxProgram.h"

#include <QApplication>
#include <QPrinter>

#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "assets/AssetForms.h"
#include "formba/documents/FormBADocuments.h"
#include "output/OutputForms.h"
#include "output/frmSprPreview.h"
#include "platform/basic/Clock.h"
#include "platform/process/Launcher.h"
#include "platform/registry/Registry.h"
#include "platform/ui/GridPrint.h"
#include "platform/ui/qt/GuardedApplication.h"
#include "platform/ui/qt/Printing.h"
#include "platform/ui/qt/QtDialogs.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "shell/frmITMDIParent.h"
#include "shell/frmWealthMain.h"

namespace {

using namespace levora;

std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A private runtime folder for the run when the session provides none.
class RuntimeFolder {
  public:
    RuntimeFolder() {
        const char* given = std::getenv("XDG_RUNTIME_DIR");
        if (given != nullptr && *given != '\0') return;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "levora-runtime-XXXXXX").string();
        // mkdtemp creates the folder readable by this user only, as Qt requires.
        if (mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
    ~RuntimeFolder() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

  private:
    std::filesystem::path folder_;
};

}  // namespace

int levora::apps::runWealthTax(int argc, char* argv[], shell::Edition edition,
                               const EditionFormBA& editionFormBA) {
    const std::string program = std::filesystem::path(argv[0]).filename().string();
    const std::optional<std::string> platform = ui::qt::usablePlatform();
    if (!platform) {
        const std::string display = environmentText("DISPLAY");
        const std::string wayland = environmentText("WAYLAND_DISPLAY");
        const std::string named = environmentText("QT_QPA_PLATFORM");
        std::cerr << program << ": no display could be opened to show its windows on"
                  << (display.empty() ? "" : " (DISPLAY=" + display + ")")
                  << (wayland.empty() ? "" : " (WAYLAND_DISPLAY=" + wayland + ")")
                  << (named.empty() ? "" : " (QT_QPA_PLATFORM=" + named + ")") << ".\n"
                  << "Run it inside a desktop session, or install a virtual display and run it "
                     "there:\n"
                  << "  sudo apt-get install xvfb\n"
                  << "  xvfb-run -a " << program << " 2014-2015 1 Individual X 0\n";
        return 2;
    }
    // Qt wants a private runtime folder; a session without one gets its own
    // for the run, instead of a warning on the terminal.
    const RuntimeFolder runtimeFolder;
    ui::qt::PlatformArguments qtArguments(argc, argv, *platform);
    ui::qt::GuardedApplication application(qtArguments.argc(), qtArguments.argv());
    // Qt takes the user's locale; amounts are read and written with "." whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    // The start form ends the program; closing some other last window does not.
    application.setQuitOnLastWindowClosed(false);

    registry::Registry registry = registry::Registry::fromEnvironment();
    ui::qt::QtDialogs dialogs{std::string(shell::ProgramTitle)};
    // On the offscreen and minimal platforms nobody sees a box: a script that
    // starts the program must not wait on one for ever.
    dialogs.setUnattended(!ui::qt::boxesSeen());
    // A registry file that cannot be used leaves the program without its
    // settings: it is named, and the program ends.
    for (const registry::Hive hive : {registry::Hive::CurrentUser, registry::Hive::LocalMachine}) {
        const std::string refusal = registry.refusal(hive);
        if (refusal.empty()) continue;
        std::cerr << program << ": " << refusal << ".\n";
        dialogs.msgBox("The program cannot start: " + refusal + ".", ui::MsgButtons::OK,
                       ui::MsgIcon::Critical);
        return 1;
    }
    basic::SystemClock clock;
    process::ProcessLauncher launcher;
    const std::filesystem::path programFolder =
        QCoreApplication::applicationDirPath().toStdString();
    shell::App app(edition, {registry, dialogs, clock, launcher, programFolder});
    // A failure that escapes an event outside the forms' handlers is logged and
    // shown as theirs are, and the program carries on.
    const ui::qt::GuardedApplication::Handling eventFailures(
        application, {[&app](const std::string& context, const RuntimeError& error) {
                          app.errors().LogError(context, error);
                      },
                      [&app](const RuntimeError& error) { app.errors().ShowError(error); }});
    ui::qt::QtFrontEnd frontEnd(app.forms());
    dialogs.setFrontEnd(&frontEnd);

    // The suite passes the database passwords in the environment.
    app.passwords = {environmentText("LEVORA_DB_PASSWORD"),
                     environmentText("LEVORA_ASSESSEE_DB_PASSWORD")};
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    app.setCommandLine(commandLine);
    // The start form's unload ends the program at once. Qt's quit() would
    // first ask every window to close, which the forms' windows hand to their
    // forms as a person's close (the start form's again, from inside its own
    // unload), and a window left open refuses the quit without a word: the
    // program would idle on with no window. exit() leaves every event loop
    // running, a box's or a modal form's too, whatever the windows say.
    app.hooks.onEndProgram = [] { QCoreApplication::exit(0); };
    app.hooks.printGridSheet = [](ui::Grid& grid) {
        QPrinter printer(QPrinter::HighResolution);
        ui::qt::printPages(printer, ui::renderSheet(grid));
    };
    app.hooks.printReportPages = [](const std::vector<report::Page>& pages,
                                    const ui::PrintSettings& settings, const std::string& name) {
        ui::qt::printPages(settings, pages, name);
    };
    app.hooks.exportReportPdf =
        [](const std::filesystem::path& file, const std::vector<report::Page>& pages,
           const std::string& title) { ui::qt::exportPdf(file, pages, title); };

    shell::registerShellForms(app);
    assets::registerAssetForms(app);
    std::vector<formba::FormBAExtension> formBAExtensions;
    if (editionFormBA) formBAExtensions.push_back(editionFormBA(app));
    formBAExtensions.push_back(formba::FormBADocumentsExtension());
    formba::registerFormBAForms(app, std::move(formBAExtensions));
    output::registerOutputForms(app);

    ui::Form& start = app.form(shell::WealthMainFormName);
    if (app.programEnded()) return 1;  // improper call: the message has been shown
    start.show();
    // exit() is lost before the event loop runs: an end while the start form
    // opened is kept here.
    if (app.programEnded()) return 0;
    const int status = QApplication::exec();
    app.forms().doEvents();
    return status;
}
