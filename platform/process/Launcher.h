#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levora::process {

// How the started program's window should appear. Linux offers no portable
// way to pass this on, so the real launcher ignores it; it is kept in the
// request so tests can check what the system asked for.
enum class WindowState { Normal, Maximized, Minimized, Hidden };

struct LaunchRequest {
    // A path ("/opt/levora/Levora XML Validator.exe") or a bare name looked up
    // on PATH. A name ending ".exe" is looked up without that suffix: in its
    // folder, then on PATH.
    std::filesystem::path program;
    // Handed to the program unchanged, one element per argument; no shell.
    std::vector<std::string> arguments;
    WindowState windowState = WindowState::Normal;
    bool takeFocus = true;
    // Wait for the program to end and report its exit status.
    bool wait = false;
    // Not waiting: how long to watch for an early end, reported as when
    // waited for (a launcher that finds nothing to open a file with ends at
    // once, failing); a program still running then goes on unwatched.
    std::chrono::milliseconds watchFor{0};
};

struct LaunchResult {
    bool started = false;
    // The program file actually started.
    std::filesystem::path resolved;
    // When waited for: the exit code, or 128 + signal number when a signal
    // ended the program.
    std::optional<int> exitStatus;
    // When not started: the run-time error the old Shell call raised
    // (53 "File not found", 70 "Permission denied", 5 otherwise).
    long errorNumber = 0;
    std::string errorDescription;

    // Throws the failure as levora::RuntimeError; does nothing when started.
    void raiseIfFailed() const;
};

// Starts other programs. The App and the update utility hold one; tests use a
// fake that records the requests.
class Launcher {
  public:
    virtual ~Launcher() = default;
    // Never throws for a program that cannot be started: see LaunchResult.
    virtual LaunchResult start(const LaunchRequest& request) = 0;
    // Bringing another program's window forward is not available here: the
    // answer is always "not running".
    virtual bool activateWindowByTitle(std::string_view title);
};

// The real launcher: posix_spawn with an argument vector, never a shell.
// Programs not waited for are reaped on later calls and at destruction when
// they have ended.
class ProcessLauncher final : public Launcher {
  public:
    ProcessLauncher() = default;
    ~ProcessLauncher() override;
    ProcessLauncher(const ProcessLauncher&) = delete;
    ProcessLauncher& operator=(const ProcessLauncher&) = delete;

    LaunchResult start(const LaunchRequest& request) override;

  private:
    void reapFinished();
    std::vector<int> running_;
};

// Where the program of a request is found, by the rules of LaunchRequest;
// `searchPath` is a PATH-like list. nullopt when there is no such file; a file
// that exists but cannot be run is returned (starting it fails with 70).
std::optional<std::filesystem::path> resolveProgram(const std::filesystem::path& program,
                                                    std::string_view searchPath);
// The first executable file `name` in the folders of a PATH-like list.
std::optional<std::filesystem::path> findOnPath(std::string_view name, std::string_view searchPath);
// The PATH of this process ("" when unset).
std::string currentSearchPath();

}  // namespace levora::process
