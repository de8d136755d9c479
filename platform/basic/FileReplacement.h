#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace levora::basic {

// A new version of a file, written beside it under a name of its own and put
// in its place only once whole and on the disk: a reader sees the old file or
// the new one, never half of one, and a power cut after the save leaves the
// new one. Every save that replaces a file goes through it, in a folder that
// several users may share.
class FileReplacement {
  public:
    // The system's fsync(2); a test may stand in one that fails or records.
    using SyncCall = int (*)(int fd);

    // What went wrong, and at which step.
    enum class Step { Open, Write, Sync, Rename, SyncFolder };
    struct Failure {
        Step step;
        std::error_code code;
    };

    // Opens the new file, under a name no other writer uses, beside the file
    // `target` names: through a symbolic link (or a chain of them) that is
    // the file the link leads to, in its own folder, and the link stays. An
    // old file this user may not write (as open(2) would refuse it) is
    // refused with EACCES, as a folder in its place is with EISDIR. A failure
    // is kept and answered by commit().
    explicit FileReplacement(std::filesystem::path target, SyncCall sync = nullptr);
    // Removes the new file unless it was committed: the old one stays.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The new file's descriptor, -1 when it could not be opened; for a writer
    // that takes one. A failure of such a writer is its caller's to report.
    int fd() const { return fd_; }
    const std::filesystem::path& temporary() const { return temporary_; }
    // Appends to the new file.
    void write(std::string_view bytes);

    // Gives the new file the old one's permissions (and, where this user
    // may, its owner and group), syncs it, renames it over the old file and
    // syncs the folder. Nothing when it stands in place; else the first
    // failure. Before the rename, a failure removes the new file and keeps
    // the old one.
    std::optional<Failure> commit();
    // The first failure so far, without committing.
    const std::optional<Failure>& failure() const { return failure_; }

  private:
    void fail(Step step, int error);
    void discard();

    std::filesystem::path target_;  // the file replaced, past any links
    std::filesystem::path temporary_;
    SyncCall sync_;
    int fd_ = -1;
    bool committed_ = false;
    std::optional<Failure> failure_;
    // The old file's, for the new one; none for a file made anew.
    struct Old {
        mode_t mode;
        uid_t owner;
        gid_t group;
    };
    std::optional<Old> old_;
};

}  // namespace levora::basic
