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
#include <vector>

#include "testing/TempFolder.h"

namespace levora::basic {
namespace {

namespace fs = std::filesystem;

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

// What each sync saw: the synced file's path and, at that moment, the target.
struct Synced {
    std::string path;
    std::string target;
};
std::vector<Synced> synced;
fs::path watchedTarget;
int failSyncNumber = 0;  // the n-th sync fails with failSyncError (0: none)
int failSyncError = EIO;

int recordingSync(int fd) {
    std::error_code ec;
    const fs::path path = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    synced.push_back({path.string(), readFile(watchedTarget)});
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
    for (const std::string_view suffix : {std::string_view(), std::string_view(".saving")}) {
        SCOPED_TRACE(std::string(suffix));
        synced.clear();
        writeFile(target, "old");
        FileReplacement replacement(target, suffix, recordingSync);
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
            FileReplacement replacement(target, {}, recordingSync);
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
        FileReplacement replacement(target, {}, recordingSync);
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
        FileReplacement replacement(folder / "taken", {}, recordingSync);
        EXPECT_EQ(replacement.fd(), -1);
        replacement.write("new");
        const auto failure = replacement.commit();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->step, FileReplacement::Step::Open);
        EXPECT_EQ(failure->code, std::errc::is_a_directory);
    }
    fs::create_directory(folder / "WT 1234 2014-2015.saving");
    {
        FileReplacement replacement(target, ".saving", recordingSync);
        replacement.write("new");
        const auto failure = replacement.commit();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->step, FileReplacement::Step::Open);
    }
    fs::remove(folder / "WT 1234 2014-2015.saving");
    {
        FileReplacement abandoned(target, {}, recordingSync);
        abandoned.write("new");
    }
    EXPECT_TRUE(synced.empty());
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"WT 1234 2014-2015", "taken"}));
}

}  // namespace
}  // namespace levora::basic
