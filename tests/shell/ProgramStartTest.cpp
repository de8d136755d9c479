// The programs started as a person starts them, over an installation the
// update has not brought to the current layout: each shows its start form
// and no box. Where nobody sees a window a box's words go to standard error.

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "tests/shell/StartFormFixture.h"

namespace levora::shell::test {
namespace {

namespace fs = std::filesystem;

// Whether the process's main thread waits in a system call that an event
// loop waits in, as /proc says; nothing where /proc does not say.
std::optional<bool> waitsForEvents(qint64 pid) {
    std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
    std::string first;
    if (!(call >> first)) return std::nullopt;
    if (first == "running") return false;
    const long number = std::atol(first.c_str());
    // poll, ppoll, select, pselect6, epoll_wait, epoll_pwait (x86-64)
    for (const long waiting : {7L, 271L, 23L, 270L, 232L, 281L})
        if (number == waiting) return true;
    return false;
}

enum class Start { Over, Ended, Unseen };

// Waits until the started program idles in its event loop: its start, and
// any box it would show there, is over.
Start waitForTheStart(QProcess& program) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    int idleLooks = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (program.state() != QProcess::Running) return Start::Ended;
        const std::optional<bool> waiting = waitsForEvents(program.processId());
        if (!waiting) return Start::Unseen;
        // A few looks apart, so that a passing wait is not taken for the loop's.
        idleLooks = *waiting ? idleLooks + 1 : 0;
        if (idleLooks == 5) return Start::Over;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return Start::Ended;
}

TEST(ProgramStart, AnInstallationNotUpdatedStartsWithoutABox) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "reads the x86-64 numbers of the system calls an event loop waits in";
#endif
    struct Case {
        const char* program;
        QStringList commandLine;
    };
    const Case cases[] = {
        {"levora-wealth-tax", {"2014-2015", "1234", "Individual", "X", "0"}},
        {"levora-wealth-tax-legacy", {"2013-2014", "1234", "Individual", "X", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The blank databases of the earlier layout, as the installer leaves them.
        levora::testing::TempInstallation install;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("LEVORA_HKCU",
                           QString::fromStdString(install.hiveFile(registry::Hive::CurrentUser)));
        environment.insert("LEVORA_HKLM",
                           QString::fromStdString(install.hiveFile(registry::Hive::LocalMachine)));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QString::fromStdString((fs::path(LEVORA_BINARY_DIR) / c.program).string()),
                      c.commandLine);
        ASSERT_TRUE(program.waitForStarted(60000));
        const Start start = waitForTheStart(program);
        program.kill();
        program.waitForFinished(60000);
        const std::string said = program.readAll().toStdString();
        if (start == Start::Unseen)
            GTEST_SKIP() << "/proc does not show the program's system calls";
        ASSERT_EQ(start, Start::Over) << "the program ended or never came to rest: " << said;
        for (const std::string_view title : {ProgramTitle, ErrorTitle})
            EXPECT_EQ(said.find(std::string(title) + ": "), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(install.programFolder() / "ErrorLog.txt"));
    }
}

}  // namespace
}  // namespace levora::shell::test
