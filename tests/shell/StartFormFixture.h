#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/basic/Clock.h"
#include "platform/basic/Conversions.h"
#include "platform/db/Recordset.h"
#include "shell/App.h"
#include "shell/frmITMDIParent.h"
#include "shell/frmWealthMain.h"
#include "testing/FakeLauncher.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempInstallation.h"

namespace levora::shell::test {

inline constexpr std::string_view DefaultCommandLine = "2014-2015 1234 Individual X 0";
inline constexpr std::string_view ErrorTitle = "Levora Wealth Tax - Error";

// Lets an ordinary user (nobody) use an installation when the tests run as
// root, as the second user of a shared folder would: its files become that
// user's, and the folders above it that the user may not pass through (a
// private temporary folder, say) are opened until the scope ends. Does nothing
// for a test that runs as an ordinary user.
class OrdinaryUserAccess {
  public:
    static constexpr uid_t Nobody = 65534;

    explicit OrdinaryUserAccess(const std::filesystem::path& root) {
        namespace fs = std::filesystem;
        if (::geteuid() != 0) return;
        chown(root);
        for (const auto& entry : fs::recursive_directory_iterator(root)) chown(entry.path());
        for (fs::path up = root.parent_path(); up != up.root_path(); up = up.parent_path()) {
            if ((fs::status(up).permissions() & fs::perms::others_exec) != fs::perms::none)
                continue;
            fs::permissions(up, fs::perms::others_exec, fs::perm_options::add);
            opened_.push_back(up);
        }
    }
    ~OrdinaryUserAccess() {
        for (const std::filesystem::path& up : opened_)
            std::filesystem::permissions(up, std::filesystem::perms::others_exec,
                                         std::filesystem::perm_options::remove);
    }
    OrdinaryUserAccess(const OrdinaryUserAccess&) = delete;
    OrdinaryUserAccess& operator=(const OrdinaryUserAccess&) = delete;

  private:
    static void chown(const std::filesystem::path& path) {
        ASSERT_EQ(::chown(path.c_str(), Nobody, Nobody), 0) << path;
    }
    std::vector<std::filesystem::path> opened_;
};

// A wealth-tax program over a temporary installation: scripted dialogs, a
// pinned clock (1 August 2014, before the audited due date, so no interest
// accrues unless a test moves the dates) and a fixed computer name.
class StartFormTest : public ::testing::Test {
  public:
    levora::testing::TempInstallation install;
    levora::testing::ScriptedDialogs dialogs;
    basic::ManualClock clock{std::chrono::local_days{std::chrono::year{2014} / 8 / 1} +
                             std::chrono::hours{10}};
    levora::testing::FakeLauncher launcher;
    std::unique_ptr<App> app;
    std::string computerName = "ACCTS-PC";

    App& makeApp(Edition edition = Edition::Current,
                 std::string_view commandLine = DefaultCommandLine) {
        app = std::make_unique<App>(edition, AppServices{install.registry(), dialogs, clock,
                                                         launcher, install.programFolder()});
        app->setCommandLine(std::string(commandLine));
        app->computerNameSource = [this] { return computerName; };
        // main() quits its event loop here; a test looks at programEnded().
        app->hooks.onEndProgram = [] {};
        registerShellForms(*app);
        return *app;
    }

    // Starts the program: the start form loads and runs start-up.
    frmWealthMain& start(Edition edition = Edition::Current,
                         std::string_view commandLine = DefaultCommandLine) {
        makeApp(edition, commandLine);
        return app->form<frmWealthMain>(WealthMainFormName);
    }

    // A fresh run of the program over the same installation, as the next
    // start would see it.
    frmWealthMain& restart(Edition edition = Edition::Current,
                           std::string_view commandLine = DefaultCommandLine) {
        app.reset();
        return start(edition, commandLine);
    }

    void execute(std::string_view file, std::string_view sql, const db::Params& params = {}) {
        db::Connection c = install.open(file);
        c.execute(sql, params);
    }

    long count(std::string_view file, std::string_view sql, const db::Params& params = {}) {
        db::Connection c = install.open(file);
        db::Recordset rs;
        rs.open(sql, c, db::CursorType::ForwardOnly, db::LockType::ReadOnly, params);
        return static_cast<long>(rs.field(std::size_t{0}).toInteger());
    }

    void addAssessee(int number, std::string_view name) {
        execute("Assessee.mdb",
                "INSERT INTO AssesseeInfo (AssesseeNo, Assessee_Name) VALUES (?, ?)",
                {number, name});
    }

    // The error box of a trapped failure.
    void expectErrorBox(std::string text, ui::MsgButtons buttons = ui::MsgButtons::OK) {
        const auto answer =
            buttons == ui::MsgButtons::AbortRetryIgnore ? ui::MsgResult::Abort : ui::MsgResult::OK;
        dialogs.expectBox(std::move(text), buttons, ui::MsgIcon::Exclamation,
                          std::string(ErrorTitle), answer);
    }

    // The error log's text ("" when nothing was logged).
    std::string errorLog() const {
        std::ifstream in(install.programFolder() / "ErrorLog.txt", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

}  // namespace levora::shell::test
