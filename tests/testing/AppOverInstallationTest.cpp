/*
 * Runs the application object over a temporary installation with scripted dialogs, a clock set by
 * hand and a fake launcher, so that its log lines and message boxes can be compared exactly. The
 * fixture's parameter is the edition, and its dialogs read the log file at the moment a box is
 * shown. A last, separate test checks the fake launcher by itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/basic/Clock.h"
#include "platform/basic/Error.h"
#include "shell/App.h"
#include "testing/FakeLauncher.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempInstallation.h"

namespace levora::testing {
namespace {

using namespace std::chrono;

// Binary mode keeps the "\r\n" line ends that the log comparison expects. A file that cannot be
// opened gives an empty string.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Checks, when the error box shows, that the record is already in the log.
class LogCheckingDialogs : public ScriptedDialogs {
  public:
    explicit LogCheckingDialogs(std::filesystem::path log) : log_(std::move(log)) {}
    // The log is read before the call is passed on, so the copy shows the file as it stood when
    // the box came up. A later box overwrites it.
    ui::MsgResult showMessage(const ui::MessageBoxRequest& request) override {
        logWhenShown = readFile(log_);
        return ScriptedDialogs::showMessage(request);
    }
    std::string logWhenShown;

  private:
    std::filesystem::path log_;
};

class AppOverInstallationTest : public ::testing::TestWithParam<shell::Edition> {
  protected:
    // Comes first because dialogs and app take paths from it while they are built; app comes last
    // because it is handed all the others.
    TempInstallation installation;
    LogCheckingDialogs dialogs{installation.programFolder() / "ErrorLog.txt"};
    basic::ManualClock clock{local_days{year{2015} / 2 / 25} + hours{8} + minutes{23} +
                             seconds{27}};
    FakeLauncher launcher;
    shell::App app{
        GetParam(),
        {installation.registry(), dialogs, clock, launcher, installation.programFolder()}};
};

TEST_P(AppOverInstallationTest, ReportsAnErrorByLoggingThenShowingIt) {
    // The box does not repeat the description handed in: error 76 arrives as "Path not found" and
    // shows as "That path doesn't exist.", while the log keeps the original words.
    dialogs.expectBox("That path doesn't exist.", ui::MsgButtons::OKCancel,
                      ui::MsgIcon::Exclamation, "Levora Wealth Tax - Error", ui::MsgResult::Cancel);
    EXPECT_EQ(
        app.reportError("frmImmovable - SaveAssetComputation", RuntimeError(76, "Path not found")),
        ui::MsgResult::Cancel);
    // The stamp is the fixture's clock, 08:23:27 on 25 February 2015. A record written only after
    // the box would leave this copy empty.
    EXPECT_EQ(dialogs.logWhenShown,
              "#2015-02-25 08:23:27#,\"frmImmovable - SaveAssetComputation\",76,"
              "\"Path not found\"\r\n");
}

TEST_P(AppOverInstallationTest, BoxesWithoutATitleCarryTheProgramTitle) {
    dialogs.expectBox("Improper call to 'Wealth Tax'", ui::MsgButtons::OK, ui::MsgIcon::Critical,
                      "ZizaraZez", ui::MsgResult::OK);
    app.dialogs().msgBox("Improper call to 'Wealth Tax'", ui::MsgButtons::OK,
                         ui::MsgIcon::Critical);
}

INSTANTIATE_TEST_SUITE_P(Editions, AppOverInstallationTest,
                         ::testing::Values(shell::Edition::Current, shell::Edition::Legacy));

TEST(FakeLauncherTest, RecordsRequestsAndAnswersAsTold) {
    FakeLauncher launcher;
    const process::LaunchRequest validator{
        "Levora XML Validator.exe", {"Form.xsd", "2014-2015"}, process::WindowState::Maximized};
    EXPECT_TRUE(launcher.start(validator).started);
    launcher.failWithFileNotFound();
    process::LaunchRequest backup;
    backup.program = "LevoraAutoBackup.exe";
    const process::LaunchResult failed = launcher.start(backup);
    // The failure comes back as a result, and only raiseIfFailed turns it into an exception.
    EXPECT_FALSE(failed.started);
    EXPECT_THROW(failed.raiseIfFailed(), RuntimeError);
    // The failed start is recorded too, hence two requests.
    ASSERT_EQ(launcher.requests().size(), 2u);
    EXPECT_EQ(launcher.requests()[0].arguments, validator.arguments);
    EXPECT_EQ(launcher.requests()[0].windowState, process::WindowState::Maximized);
}

}  // namespace
}  // namespace levora::testing
