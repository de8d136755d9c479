#pragma once

#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace levora::testsupport {

// Sets (or, with nullptr, clears) one environment variable and restores it
// when the scope ends.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Another user, for what a file's permissions refuse: a piece of work runs in
// a child process, as nobody when the tests run as root (who may write any
// file), else as this same user, whose own files a test closes by their mode.
// While it lives, the way to `folder` is open to every user.
class AnotherUser {
  public:
    // The child's answer when root may not become nobody here.
    static constexpr int CannotBecomeIt = 125;

    explicit AnotherUser(const std::filesystem::path& folder) {
        if (!someoneElse()) return;
        namespace fs = std::filesystem;
        for (fs::path up = folder; up != up.root_path(); up = up.parent_path()) {
            if ((fs::status(up).permissions() & fs::perms::others_exec) != fs::perms::none)
                continue;
            fs::permissions(up, fs::perms::others_exec, fs::perm_options::add);
            opened_.push_back(up);
        }
    }
    ~AnotherUser() {
        std::error_code ignored;
        for (const auto& up : opened_)
            std::filesystem::permissions(up, std::filesystem::perms::others_exec,
                                         std::filesystem::perm_options::remove, ignored);
    }
    AnotherUser(const AnotherUser&) = delete;
    AnotherUser& operator=(const AnotherUser&) = delete;

    // Whether the child is a user other than the files' owner.
    static bool someoneElse() { return ::geteuid() == 0; }

    // The child's answer to `work` (0 to 124), -1 when it did not end by itself.
    int run(const std::function<int()>& work) const {
        const pid_t child = ::fork();
        if (child == 0) {
            // Without root's groups too, or nobody could still write a file of
            // root's group.
            if (someoneElse() &&
                (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(CannotBecomeIt);
            int answer = 124;
            try {
                answer = work();
            } catch (...) {
            }
            ::_exit(answer);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    std::vector<std::filesystem::path> opened_;
};

}  // namespace levora::testsupport
