// LVIT Update: brings the suite's databases to the current layout. It has no
// window; its messages are message boxes when a display can be opened, and
// lines on standard error otherwise.

#include "dbupdate/driver/UpdateDriver.h"
#include "platform/process/Launcher.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/qt/QtDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

namespace {

using namespace levora;

constexpr const char* ProgramTitle = "LVIT Update";

// The utility only ever shows message boxes; the other requests answer as a
// person who cancels.
class MessageOnlyDialogs : public ui::Dialogs {
  public:
    using ui::Dialogs::Dialogs;
    std::optional<std::filesystem::path> openFile(const ui::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> saveFile(const ui::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<ui::PrintSettings> printSetup(const ui::PrintSettings&) override {
        return std::nullopt;
    }
    void showModal(ui::Form&) override {}
};

// No display: the message goes to standard error and is remembered, so the
// program can end with a failure status.
class ConsoleDialogs final : public MessageOnlyDialogs {
  public:
    using MessageOnlyDialogs::MessageOnlyDialogs;
    ui::MsgResult showMessage(const ui::MessageBoxRequest& request) override {
        std::cerr << request.title << ": " << request.text << '\n';
        shown_ = true;
        return ui::MsgResult::OK;
    }
    bool shown() const { return shown_; }

  private:
    bool shown_ = false;
};

class QtMessageDialogs final : public MessageOnlyDialogs {
  public:
    using MessageOnlyDialogs::MessageOnlyDialogs;
    ui::MsgResult showMessage(const ui::MessageBoxRequest& request) override {
        QMessageBox box(icon(request.icon), QString::fromStdString(request.title),
                        QString::fromStdString(request.text), buttons(request.buttons));
        const QList<QAbstractButton*> shown = box.buttons();
        if (request.defaultButton >= 1 && request.defaultButton <= shown.size())
            box.setDefaultButton(qobject_cast<QPushButton*>(shown[request.defaultButton - 1]));
        return result(static_cast<QMessageBox::StandardButton>(box.exec()));
    }

  private:
    static QMessageBox::Icon icon(ui::MsgIcon icon) {
        switch (icon) {
            case ui::MsgIcon::Critical:
                return QMessageBox::Critical;
            case ui::MsgIcon::Question:
                return QMessageBox::Question;
            case ui::MsgIcon::Exclamation:
                return QMessageBox::Warning;
            case ui::MsgIcon::Information:
                return QMessageBox::Information;
            case ui::MsgIcon::None:
                break;
        }
        return QMessageBox::NoIcon;
    }
    static QMessageBox::StandardButtons buttons(ui::MsgButtons buttons) {
        switch (buttons) {
            case ui::MsgButtons::OK:
                return QMessageBox::Ok;
            case ui::MsgButtons::OKCancel:
                return QMessageBox::Ok | QMessageBox::Cancel;
            case ui::MsgButtons::AbortRetryIgnore:
                return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
            case ui::MsgButtons::YesNoCancel:
                return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            case ui::MsgButtons::YesNo:
                return QMessageBox::Yes | QMessageBox::No;
            case ui::MsgButtons::RetryCancel:
                return QMessageBox::Retry | QMessageBox::Cancel;
        }
        return QMessageBox::Ok;
    }
    static ui::MsgResult result(QMessageBox::StandardButton button) {
        switch (button) {
            case QMessageBox::Cancel:
                return ui::MsgResult::Cancel;
            case QMessageBox::Abort:
                return ui::MsgResult::Abort;
            case QMessageBox::Retry:
                return ui::MsgResult::Retry;
            case QMessageBox::Ignore:
                return ui::MsgResult::Ignore;
            case QMessageBox::Yes:
                return ui::MsgResult::Yes;
            case QMessageBox::No:
                return ui::MsgResult::No;
            default:
                return ui::MsgResult::OK;
        }
    }
};

// Names each database the run could not open, check or write, whether or not
// a display is there: the run then did not do its work, and says so.
bool reportDatabaseFailures(const dbupdate::UpdateDriver& driver) {
    for (const std::string& line : driver.databaseFailures())
        std::cerr << ProgramTitle << ": " << line << '\n';
    return !driver.databaseFailures().empty();
}

// Files the run did not need and could not open: said, but no failure.
void reportDatabaseNotes(const dbupdate::UpdateDriver& driver) {
    for (const std::string& line : driver.databaseNotes())
        std::cerr << ProgramTitle << ": " << line << '\n';
}

void sayWaiting(const std::filesystem::path& folder) {
    std::cerr << ProgramTitle << ": another run of " << ProgramTitle << " is updating "
              << folder.string() << "; this run waits until it has ended.\n";
}

// A registry file that cannot be used leaves the run without its settings:
// it names the file and does nothing.
bool reportRefusedRegistry(const registry::Registry& registry) {
    bool refused = false;
    for (const registry::Hive hive : {registry::Hive::CurrentUser, registry::Hive::LocalMachine}) {
        const std::string refusal = registry.refusal(hive);
        if (refusal.empty()) continue;
        std::cerr << ProgramTitle << ": " << refusal << "; no database was updated.\n";
        refused = true;
    }
    return refused;
}

// A person at the display learns it from a box as well.
void showDatabaseFailures(const dbupdate::UpdateDriver& driver, ui::Dialogs& dialogs) {
    std::string text = "These databases were not updated:";
    for (const std::string& line : driver.databaseFailures()) text += "\n\n" + line;
    dialogs.msgBox(text, ui::MsgButtons::OK, ui::MsgIcon::Critical);
}

}  // namespace

int main(int argc, char* argv[]) {
    // A write past the file-size limit then fails and is named as a full disk
    // is, instead of the signal ending the run without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    registry::Registry registry = registry::Registry::fromEnvironment();
    if (reportRefusedRegistry(registry)) return EXIT_FAILURE;
    process::ProcessLauncher launcher;
    // The work needs no display: without one Qt could open, the run stays on
    // the console.
    std::optional<QApplication> application;
    const std::optional<std::string> platform = ui::qt::usablePlatform();
    std::optional<ui::qt::PlatformArguments> qtArguments;
    if (platform) {
        qtArguments.emplace(argc, argv, *platform);
        application.emplace(qtArguments->argc(), qtArguments->argv());
    }
    if (application && ui::qt::boxesSeen()) {
        QtMessageDialogs dialogs(ProgramTitle);
        dbupdate::UpdateDriver driver(registry, dialogs, launcher);
        driver.waitingForOtherRun = sayWaiting;
        driver.Main();
        reportDatabaseNotes(driver);
        if (!reportDatabaseFailures(driver)) return EXIT_SUCCESS;
        showDatabaseFailures(driver, dialogs);
        return EXIT_FAILURE;
    }
    ConsoleDialogs dialogs(ProgramTitle);
    dbupdate::UpdateDriver driver(registry, dialogs, launcher);
    driver.waitingForOtherRun = sayWaiting;
    driver.Main();
    reportDatabaseNotes(driver);
    const bool failed = reportDatabaseFailures(driver);
    return dialogs.shown() || failed ? EXIT_FAILURE : EXIT_SUCCESS;
}
