#pragma once

// A copy of a wealth-tax program started as a person starts it: its own
// process, from its command line, over a test's installation.

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "shell/frmWealthMain.h"
#include "testing/TempInstallation.h"
#include "tests/shell/StartFormFixture.h"

extern char** environ;

namespace levora::shell::test {

// A copy of the program and of the files shipped beside it (its program
// folder's report layouts and forms, not the other programs of the build) in
// `folder`, for a user who may not pass through the folders of the build: a
// checkout under root's home or a private temporary folder. Returns the copy.
inline std::filesystem::path stageProgram(const std::filesystem::path& program,
                                          const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(program.parent_path())) {
        const bool executable =
            entry.is_regular_file() &&
            (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
        if (executable && entry.path() != program) continue;
        fs::copy(entry.path(), folder / entry.path().filename(), fs::copy_options::recursive);
    }
    return folder / program.filename();
}

// One copy of a wealth-tax program started from its command line over an
// installation, as its own process, optionally as the ordinary user; what it
// says goes to a file. Where nobody sees a window it runs on the offscreen
// platform; `onScreen` puts its windows on the test's X display.
class ProgramRun {
  public:
    struct Options {
        bool ordinaryUser = false;
        mode_t umask = 022;
        bool onScreen = false;
    };

    ProgramRun(const std::filesystem::path& program,
               const levora::testing::TempInstallation& install, std::string_view commandLine,
               const std::filesystem::path& said, Options options)
        : said_(said) {
        std::vector<std::string> arguments{program.string()};
        for (const std::string& word : splitCommandLine(commandLine)) arguments.push_back(word);
        std::vector<std::string> environment;
        for (char** v = environ; *v != nullptr; ++v) {
            const std::string_view entry(*v);
            // An ordinary user cannot use root's private folders (the test
            // main's screen settings among them).
            if (entry.starts_with("QT_QPA_PLATFORM=") ||
                (options.ordinaryUser &&
                 (entry.starts_with("XDG_RUNTIME_DIR=") || entry.starts_with("TMPDIR=") ||
                  entry.starts_with("HOME="))))
                continue;
            environment.emplace_back(entry);
        }
        environment.push_back("LEVORA_HKCU=" +
                              install.hiveFile(registry::Hive::CurrentUser).string());
        environment.push_back("LEVORA_HKLM=" +
                              install.hiveFile(registry::Hive::LocalMachine).string());
        environment.emplace_back(options.onScreen ? "QT_QPA_PLATFORM=xcb"
                                                  : "QT_QPA_PLATFORM=offscreen");
        if (options.ordinaryUser) {
            environment.emplace_back("TMPDIR=/tmp");
            environment.emplace_back("HOME=/tmp");
        }
        std::vector<char*> argv;
        for (std::string& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        const int out = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out < 0) throw std::runtime_error("cannot write " + said.string());
        // Between the fork and the program only calls safe in a child of a
        // process with threads.
        pid_ = ::fork();
        if (pid_ == 0) {
            if (options.ordinaryUser &&
                (::setgroups(0, nullptr) != 0 || ::setgid(OrdinaryUserAccess::Nobody) != 0 ||
                 ::setuid(OrdinaryUserAccess::Nobody) != 0))
                ::_exit(CannotDropRights);
            ::umask(options.umask);
            ::dup2(out, 1);
            ::dup2(out, 2);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(CannotRun);
        }
        ::close(out);
        if (pid_ < 0) throw std::runtime_error("cannot fork");
    }
    ~ProgramRun() {
        if (!status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    static constexpr int CannotDropRights = 99;
    static constexpr int CannotRun = 127;
    pid_t pid() const { return pid_; }

    // The exit status, once the copy has ended (within `limit`).
    std::optional<int> status(std::chrono::milliseconds limit = {}) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!status_) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (std::chrono::steady_clock::now() >= until) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return status_;
    }

    std::string said() const {
        std::ifstream in(said_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Waits until the copy holds a lock of one of the lock files in `folder`
    // (it has opened its year), reading the system's table of locks, so that
    // looking takes no lock. False when it ended or never did.
    bool holdsAYearLock(const std::filesystem::path& folder) {
        namespace fs = std::filesystem;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < until && !status()) {
            std::vector<std::string> inodes;
            for (const auto& entry : fs::directory_iterator(folder)) {
                struct stat s {};
                if (entry.path().extension() == ".lock" && ::lstat(entry.path().c_str(), &s) == 0)
                    inodes.push_back(":" + std::to_string(s.st_ino));
            }
            std::ifstream locks("/proc/locks");
            for (std::string line; std::getline(locks, line);) {
                std::istringstream words(line);
                std::string number, kind, mode, access, pid, device;
                words >> number >> kind >> mode >> access >> pid >> device;
                if (kind != "FLOCK" || pid != std::to_string(pid_)) continue;
                for (const std::string& inode : inodes)
                    if (device.ends_with(inode)) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

  private:
    std::filesystem::path said_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace levora::shell::test
