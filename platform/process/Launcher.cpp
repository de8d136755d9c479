/*
 * Looks up a program, starts it with posix_spawn and reports how that went. ProcessLauncher::start
 * clears ended children, resolves the name through resolveProgram and findOnPath, checks that the
 * file can be run and spawns it with this process's environment. Failures up to there become a
 * LaunchResult with a run-time error number; after that, started is set, and exitStatus too when
 * the end was seen. Children not seen to end go into running_, which later starts and the
 * destructor go through.
 */
#include "platform/process/Launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"

extern char** environ;

namespace levora::process {

namespace fs = std::filesystem;

void LaunchResult::raiseIfFailed() const {
    if (!started) throw RuntimeError(errorNumber, errorDescription);
}

bool Launcher::activateWindowByTitle(std::string_view /*title*/) { return false; }

namespace {

// The file type is checked as well because folders usually carry the execute permission too.
bool isExecutableFile(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(file.c_str(), X_OK) == 0;
}

LaunchResult failure(long number, std::string description) {
    LaunchResult result;
    result.errorNumber = number;
    result.errorDescription = std::move(description);
    return result;
}

LaunchResult failureFor(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return failure(err::FileNotFoundVb, "File not found");
        case EACCES:
        case EPERM:
            return failure(err::PermissionDenied, "Permission denied");
        default:
            return failure(err::InvalidProcedureCall, "Invalid procedure call or argument");
    }
}

int statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    // A program ended by SIGKILL, signal 9, gives 137.
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return waitStatus;
}

}  // namespace

std::string currentSearchPath() {
    const char* path = std::getenv("PATH");
    return path == nullptr ? std::string() : std::string(path);
}

std::optional<fs::path> findOnPath(std::string_view name, std::string_view searchPath) {
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    std::size_t start = 0;
    // The comparison includes the size so that an empty last entry counts: in "/bin:" the second
    // round starts at 5, the size, and looks in the current folder.
    while (start <= searchPath.size()) {
        auto end = searchPath.find(':', start);
        if (end == std::string_view::npos) end = searchPath.size();
        const std::string_view folder = searchPath.substr(start, end - start);
        // An empty entry means the current folder, as the shells read PATH.
        const fs::path candidate = (folder.empty() ? fs::path(".") : fs::path(folder)) / name;
        if (isExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<fs::path> resolveProgram(const fs::path& program, std::string_view searchPath) {
    const std::string fileName = program.filename().string();
    const bool hasFolder = program.has_parent_path();
    std::string name = fileName;
    const bool windowsName = name.size() > 4 && basic::iequals(basic::right(name, 4), ".exe");
    if (windowsName) name.resize(name.size() - 4);

    if (hasFolder) {
        const fs::path inFolder = program.parent_path() / name;
        // Existence is enough here, so that start can answer "Permission denied" for a file that
        // cannot be run instead of "File not found".
        if (fs::exists(inFolder)) return inFolder;
        // "/opt/x/Tool.exe" tries /opt/x/Tool and then Tool on the path; "/opt/x/tool" ends here
        // when missing.
        if (!windowsName) return std::nullopt;
    }
    return findOnPath(name, searchPath);
}

ProcessLauncher::~ProcessLauncher() { reapFinished(); }

void ProcessLauncher::reapFinished() {
    std::erase_if(running_, [](int pid) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // ECHILD means the child was already collected, so its number is dropped too; children
        // still running give 0 and stay.
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

LaunchResult ProcessLauncher::start(const LaunchRequest& request) {
    reapFinished();
    const auto program = resolveProgram(request.program, currentSearchPath());
    if (!program) return failureFor(ENOENT);
    if (!isExecutableFile(*program)) return failureFor(EACCES);

    std::string programText = program->string();
    std::vector<std::string> words;
    words.reserve(request.arguments.size() + 1);
    words.push_back(program->filename().string());
    words.insert(words.end(), request.arguments.begin(), request.arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not change or move until the spawn
    // is done.
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int error =
        ::posix_spawn(&pid, programText.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) return failureFor(error);

    LaunchResult result;
    result.started = true;
    result.resolved = *program;
    if (request.wait) {
        int status = 0;
        pid_t done = 0;
        do {
            // A signal handled by this process can interrupt the wait, which then starts again.
            done = ::waitpid(pid, &status, 0);
        } while (done < 0 && errno == EINTR);
        if (done == pid) result.exitStatus = statusOf(status);
    } else {
        const auto until = std::chrono::steady_clock::now() + request.watchFor;
        while (request.watchFor.count() > 0) {
            int status = 0;
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid) {
                result.exitStatus = statusOf(status);
                return result;
            }
            if (done < 0 || std::chrono::steady_clock::now() >= until) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A child collected above has returned already and must not get here, as the system may
        // give its number to another process.
        running_.push_back(pid);
    }
    return result;
}

}  // namespace levora::process
