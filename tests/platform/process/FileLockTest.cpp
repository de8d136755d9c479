#include "platform/process/FileLock.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/basic/Error.h"
#include "testing/TempFolder.h"

namespace levora::process {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The description of the RuntimeError that `work` throws ("" when none).
std::string failure(const std::function<void()>& work) {
    try {
        work();
    } catch (const RuntimeError& error) {
        return error.description();
    }
    return "";
}

TEST(FileLock, OneHolderAtATimeAndTheLockEndsWithItsHolder) {
    TempFolder folder;
    const fs::path file = folder / "year.lock";
    auto first = FileLock::tryAcquire(file);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(fs::is_regular_file(file));
    // Another open of the file, in this process as in any other, finds it held.
    EXPECT_EQ(FileLock::tryAcquire(file), nullptr);
    first.reset();
    EXPECT_NE(FileLock::tryAcquire(file), nullptr);
}

// Only another holder means held: a file system that keeps no locks, or any
// other failure of the call, is named and never taken for another copy.
TEST(FileLock, OnlyAnotherHolderReadsAsHeldAndEveryOtherLockFailureIsNamed) {
    TempFolder folder;
    const fs::path file = folder / "year.lock";
    static int answer = 0;
    const FileLock::LockCall failing = [](int, int) {
        errno = answer;
        return -1;
    };
    answer = EWOULDBLOCK;
    EXPECT_EQ(FileLock::tryAcquire(file, failing), nullptr);
    answer = ENOLCK;
    EXPECT_EQ(failure([&] { FileLock::tryAcquire(file, failing); }),
              "The lock file \"" + file.string() +
                  "\" cannot be locked: No locks available (the file system keeps no locks).");
    answer = EINVAL;
    EXPECT_EQ(failure([&] { FileLock::tryAcquire(file, failing); }),
              "The lock file \"" + file.string() + "\" cannot be locked: Invalid argument.");
    // The failed attempts left the file free.
    EXPECT_NE(FileLock::tryAcquire(file), nullptr);
}

// Whatever stands at the lock's name that is no plain file is named, and a
// link is never followed: in a shared folder it could make this user create
// or lock another's file.
TEST(FileLock, WhatIsNoPlainFileAtTheLocksNameIsNamedAndNeverFollowed) {
    TempFolder folder;
    const fs::path target = folder / "elsewhere";
    const fs::path existing = folder / "existing";
    std::ofstream(existing) << "kept";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        std::string what;
    };
    const Case cases[] = {
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder, not a file."},
        {"dangling link", [&](const fs::path& p) { fs::create_symlink(target, p); },
         "is a symbolic link; a lock file is never followed to another file."},
        {"link to a file", [&](const fs::path& p) { fs::create_symlink(existing, p); },
         "is a symbolic link; a lock file is never followed to another file."},
        {"link to a folder",
         [&](const fs::path& p) { fs::create_directory_symlink(folder.path(), p); },
         "is a symbolic link; a lock file is never followed to another file."},
        // A pipe does not keep the opening waiting for a writer.
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "is not a plain file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / (std::string(c.name) + ".lock");
        c.make(file);
        EXPECT_EQ(failure([&] { FileLock::tryAcquire(file); }),
                  "The lock file \"" + file.string() + "\" " + c.what);
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    // The linked file is left as it was, and unlocked.
    const int fd = ::open(existing.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

TEST(FileLock, AFileThatCannotBeMadeIsNamed) {
    TempFolder folder;
    const fs::path file = folder / "no-such-folder" / "year.lock";
    EXPECT_EQ(failure([&] { FileLock::tryAcquire(file); }),
              "The lock file \"" + file.string() + "\" cannot be made: No such file or directory");
}

// A second user must find the first one's lock: the file is made readable by
// every user whatever the maker's umask, and it is locked without write access,
// in a folder that user may not write to. The second user runs in a child
// process, as root takes an ordinary user's rights.
TEST(FileLockAsAnotherUser, ASecondUserFindsTheFirstUsersLock) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to be two users";
    TempFolder folder;
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read |
                                       fs::perms::others_exec);
    // The way to the folder is opened for the second user and closed again.
    std::vector<fs::path> opened;
    for (fs::path up = folder.path().parent_path(); up != up.root_path(); up = up.parent_path()) {
        if ((fs::status(up).permissions() & fs::perms::others_exec) != fs::perms::none) continue;
        fs::permissions(up, fs::perms::others_exec, fs::perm_options::add);
        opened.push_back(up);
    }
    const fs::path file = folder / "year.lock";
    const mode_t umask = ::umask(077);
    auto held = FileLock::tryAcquire(file);
    ::umask(umask);
    ASSERT_NE(held, nullptr);
    // What the child finds: 0 held by the first user, 1 taken, 2 failed.
    const auto secondUser = [&] {
        constexpr int CannotDropRights = 3;
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(CannotDropRights);
            try {
                ::_exit(FileLock::tryAcquire(file) ? 1 : 0);
            } catch (const RuntimeError&) {
                ::_exit(2);
            }
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const int whileHeld = secondUser();
    held.reset();
    const int whenFree = secondUser();
    for (const fs::path& up : opened)
        fs::permissions(up, fs::perms::others_exec, fs::perm_options::remove);
    if (whileHeld == 3) GTEST_SKIP() << "root may not become nobody here";
    EXPECT_EQ(whileHeld, 0);
    EXPECT_EQ(whenFree, 1);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

}  // namespace
}  // namespace levora::process
