// A file replaced so that a failure or a power cut leaves the old one or the
// whole new one.

#include "platform/basic/FileReplacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "testing/TempFolder.h"
#include "tests/platform/basic/TestSupport.h"

namespace levora::basic {
namespace {

namespace fs = std::filesystem;
using testsupport::AnotherUser;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t modeOf(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// What each sync saw: the synced file's path and permissions and, at that
// moment, the target.
struct Synced {
    std::string path;
    std::string target;
    mode_t mode = 0;
};
std::vector<Synced> synced;
fs::path watchedTarget;
int failSyncNumber = 0;  // the n-th sync fails with failSyncError (0: none)
int failSyncError = EIO;

int recordingSync(int fd) {
    std::error_code ec;
    const fs::path path = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    struct stat info {};
    ::fstat(fd, &info);
    synced.push_back({path.string(), readFile(watchedTarget), info.st_mode & 07777});
    if (static_cast<int>(synced.size()) == failSyncNumber) {
        errno = failSyncError;
        return -1;
    }
    return ::fsync(fd);
}

class FileReplacementTest : public ::testing::Test {
  protected:
    FileReplacementTest() {
        synced.clear();
        failSyncNumber = 0;
        failSyncError = EIO;
        watchedTarget = target;
        writeFile(target, "old");
        ::chmod(target.c_str(), 0640);
    }
    levora::testing::TempFolder folder;
    fs::path target = folder / "WT 1234 2014-2015";
};

// The new file reaches the disk under its own name before the rename, and
// the folder after it; the new file keeps the old one's permissions.
TEST_F(FileReplacementTest, SyncsTheNewFileBeforeTheRenameAndTheFolderAfter) {
    FileReplacement replacement(target, recordingSync);
    replacement.write("new ");
    replacement.write("text");
    EXPECT_FALSE(replacement.commit().has_value());
    ASSERT_EQ(synced.size(), 2U);
    EXPECT_EQ(synced[0].path,
              (fs::canonical(folder.path()) / replacement.temporary().filename()).string());
    EXPECT_EQ(synced[0].target, "old");
    EXPECT_EQ(synced[1].path, fs::canonical(folder.path()).string());
    EXPECT_EQ(synced[1].target, "new text");
    EXPECT_EQ(readFile(target), "new text");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"WT 1234 2014-2015"});
}

// A sync that fails is a failed save: before the rename the old file stays
// and the new one goes; after it, the new file stands but the save is still
// reported, as it may not survive a power cut.
TEST_F(FileReplacementTest, AFailedSyncIsAFailedSave) {
    struct Case {
        int failing;
        FileReplacement::Step step;
        const char* left;
    };
    for (const Case c : {Case{1, FileReplacement::Step::Sync, "old"},
                         Case{2, FileReplacement::Step::SyncFolder, "new"}}) {
        SCOPED_TRACE(c.failing);
        synced.clear();
        failSyncNumber = c.failing;
        writeFile(target, "old");
        {
            FileReplacement replacement(target, recordingSync);
            replacement.write("new");
            const auto failure = replacement.commit();
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->step, c.step);
            EXPECT_EQ(failure->code, std::errc::io_error);
        }
        EXPECT_EQ(readFile(target), c.left);
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"WT 1234 2014-2015"});
    }
}

// A folder the file system cannot sync (EINVAL) leaves a save that is in
// place a save that worked.
TEST_F(FileReplacementTest, AFolderThatCannotBeSyncedIsNoFailedSave) {
    failSyncNumber = 2;
    failSyncError = EINVAL;
    {
        FileReplacement replacement(target, recordingSync);
        replacement.write("new");
        EXPECT_FALSE(replacement.commit().has_value());
    }
    EXPECT_EQ(readFile(target), "new");
}

// What stands in the way fails before anything is written, and a new file
// that was never committed leaves nothing behind.
TEST_F(FileReplacementTest, WhatCannotBeReplacedKeepsTheOldFile) {
    fs::create_directory(folder / "taken");
    {
        FileReplacement replacement(folder / "taken", recordingSync);
        EXPECT_EQ(replacement.fd(), -1);
        replacement.write("new");
        const auto failure = replacement.commit();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->step, FileReplacement::Step::Open);
        EXPECT_EQ(failure->code, std::errc::is_a_directory);
    }
    {
        FileReplacement abandoned(target, recordingSync);
        abandoned.write("new");
    }
    EXPECT_TRUE(synced.empty());
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"WT 1234 2014-2015", "taken"}));
}

// The new file stays private to its writer until it is whole: only then, and
// before it reaches the disk, does it take the old file's permissions, which
// may be wider. A file made anew gets what a plain create gives.
TEST_F(FileReplacementTest, TheNewFileIsPrivateUntilItIsWhole) {
    const mode_t umask = ::umask(027);
    struct Case {
        const char* what;
        bool old;
        mode_t whileWritten;
        mode_t after;
    };
    for (const Case c :
         {Case{"over an old file", true, 0600, 0644}, Case{"made anew", false, 0640, 0640}}) {
        SCOPED_TRACE(c.what);
        synced.clear();
        fs::remove(target);
        if (c.old) {
            writeFile(target, "old");
            ::chmod(target.c_str(), 0644);
        }
        FileReplacement replacement(target, recordingSync);
        replacement.write("new");
        EXPECT_EQ(modeOf(replacement.temporary()), c.whileWritten);
        EXPECT_FALSE(replacement.commit().has_value());
        ASSERT_FALSE(synced.empty());
        EXPECT_EQ(synced[0].mode, c.after);
        EXPECT_EQ(modeOf(target), c.after);
        EXPECT_EQ(readFile(target), "new");
    }
    ::umask(umask);
}

// A save through a symbolic link replaces the file the link leads to, in
// that file's own folder, and keeps the link; each relative link is read
// from its own folder, and a link that leads nowhere yet makes the file it
// names.
TEST_F(FileReplacementTest, SavesThroughALinkAndKeepsIt) {
    const fs::path elsewhere = folder / "settings";
    struct Case {
        const char* what;
        std::string link;                                           // the target's
        std::vector<std::pair<std::string, std::string>> settings;  // name, link or text
        std::string saved;                                          // in settings
    };
    const Case cases[] = {
        {"a link", (elsewhere / "real").string(), {{"real", "old"}}, "real"},
        {"a chain of relative links", "settings/hop", {{"hop", "->real"}, {"real", "old"}}, "real"},
        {"a link that leads nowhere", "settings/made", {}, "made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        synced.clear();
        fs::remove_all(elsewhere);
        fs::create_directory(elsewhere);
        fs::remove(target);
        fs::create_symlink(c.link, target);
        std::vector<std::string> names;
        for (const auto& [name, content] : c.settings) {
            if (content.starts_with("->")) {
                fs::create_symlink(content.substr(2), elsewhere / name);
            } else {
                writeFile(elsewhere / name, content);
            }
            names.push_back(name);
        }
        if (c.settings.empty()) names.push_back(c.saved);
        {
            FileReplacement replacement(target, recordingSync);
            replacement.write("new");
            EXPECT_FALSE(replacement.commit().has_value());
        }
        ASSERT_TRUE(fs::is_symlink(target));
        EXPECT_EQ(fs::read_symlink(target), c.link);
        EXPECT_EQ(readFile(elsewhere / c.saved), "new");
        // Written, renamed and synced in the linked file's folder.
        ASSERT_EQ(synced.size(), 2U);
        EXPECT_EQ(fs::path(synced[0].path).parent_path(), fs::canonical(elsewhere));
        EXPECT_EQ(synced[1].path, fs::canonical(elsewhere).string());
        EXPECT_EQ(namesIn(folder.path()),
                  (std::vector<std::string>{"WT 1234 2014-2015", "settings"}));
        EXPECT_EQ(namesIn(elsewhere), names);
    }
}

// A link another user planted in a sticky folder every user may write (as
// /tmp) is not followed, as the kernel follows none such for an open: root's
// save there would otherwise replace whatever file the link names.
TEST_F(FileReplacementTest, ALinkAnotherUserPlantedInAStickyFolderIsNotFollowed) {
    if (!AnotherUser::someoneElse()) GTEST_SKIP() << "needs root, to be two users";
    ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
    const fs::path kept = folder / "kept";
    writeFile(kept, "kept");
    fs::remove(target);
    fs::create_symlink(kept, target);
    ASSERT_EQ(::lchown(target.c_str(), 65534, 65534), 0);
    {
        FileReplacement replacement(target, recordingSync);
        replacement.write("new");
        const auto failure = replacement.commit();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->step, FileReplacement::Step::Open);
        EXPECT_EQ(failure->code, std::errc::permission_denied);
    }
    EXPECT_EQ(readFile(kept), "kept");
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"WT 1234 2014-2015", "kept"}));
}

// In a folder several users write, a file this user may not write is
// refused, as writing in its place would be, and kept; root may write what
// open(2) lets it. What a save cut short left under the fixed name of old
// blocks nobody, and is not another save's to take.
TEST_F(FileReplacementTest, AFileThisUserMayNotWriteIsRefusedAndKept) {
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    const fs::path leftover = folder / "WT 1234 2014-2015.saving";
    writeFile(leftover, "cut short");
    ASSERT_EQ(::chmod(leftover.c_str(), 0444), 0);
    const AnotherUser other(folder.path());
    enum Outcome { Saved, Refused, Failed };
    const auto save = [&]() -> int {
        FileReplacement replacement(target);
        replacement.write("new");
        const auto failure = replacement.commit();
        if (!failure) return Saved;
        const bool refused = failure->step == FileReplacement::Step::Open &&
                             failure->code == std::errc::permission_denied;
        return refused ? Refused : Failed;
    };
    struct Case {
        mode_t mode;
        bool byAnother;
        Outcome asRoot;     // the other user is nobody
        Outcome otherwise;  // the other user is the file's owner
    };
    const Case cases[] = {
        {0444, true, Refused, Refused},
        {0644, true, Refused, Saved},
        {0666, true, Saved, Saved},
        {0444, false, Saved, Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.byAnother ? " by another user" : ""));
        fs::remove(target);
        writeFile(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        const int answer = c.byAnother ? other.run(save) : save();
        if (answer == AnotherUser::CannotBecomeIt) GTEST_SKIP() << "root may not become nobody";
        const Outcome expected = AnotherUser::someoneElse() ? c.asRoot : c.otherwise;
        EXPECT_EQ(answer, expected);
        EXPECT_EQ(readFile(target), expected == Saved ? "new" : "old");
        if (expected == Refused) {
            EXPECT_EQ(modeOf(target), c.mode);
        }
        EXPECT_EQ(namesIn(folder.path()),
                  (std::vector<std::string>{"WT 1234 2014-2015", "WT 1234 2014-2015.saving"}));
        EXPECT_EQ(readFile(leftover), "cut short");
    }
}

// A save by root over a file another user owns leaves it that user's, as
// writing in its place would have.
TEST_F(FileReplacementTest, RootsSaveLeavesAnotherUsersFileTheirs) {
    if (!AnotherUser::someoneElse()) GTEST_SKIP() << "needs root, to be two users";
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    FileReplacement replacement(target, recordingSync);
    replacement.write("new");
    EXPECT_FALSE(replacement.commit().has_value());
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534U);
    EXPECT_EQ(info.st_gid, 65534U);
    EXPECT_EQ(info.st_mode & 07777, 0640U);
    EXPECT_EQ(readFile(target), "new");
}

}  // namespace
}  // namespace levora::basic
