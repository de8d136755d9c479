#include "platform/basic/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <utility>

namespace levora::basic {

namespace fs = std::filesystem;

FileReplacement::FileReplacement(fs::path target, std::string_view suffix, SyncCall sync)
    : target_(std::move(target)), sync_(sync != nullptr ? sync : ::fsync) {
    struct stat old {};
    const bool replacing = ::stat(target_.c_str(), &old) == 0;
    // A folder in the way would refuse only the rename, after all the writing.
    if (replacing && S_ISDIR(old.st_mode)) {
        fail(Step::Open, EISDIR);
        return;
    }
    std::random_device random;
    if (!suffix.empty()) {
        temporary_ = target_;
        temporary_ += suffix;
        fd_ =
            ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    }
    for (int attempt = 0; suffix.empty() && attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = target_;
        temporary_ += ".saving" + std::to_string(::getpid()) + "-" + std::to_string(random());
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        fail(Step::Open, errno);
        temporary_.clear();
        return;
    }
    if (replacing) ::fchmod(fd_, old.st_mode & 07777);
}

FileReplacement::~FileReplacement() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void FileReplacement::fail(Step step, int error) {
    if (!failure_) failure_ = Failure{step, std::error_code(error, std::generic_category())};
}

void FileReplacement::write(std::string_view bytes) {
    while (!failure_ && !bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(Step::Write, errno);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::optional<FileReplacement::Failure> FileReplacement::commit() {
    if (failure_) return failure_;
    // The data reach the disk before the name does, or a power cut after the
    // rename can leave an empty file in place of both versions.
    if (sync_(fd_) != 0) fail(Step::Sync, errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) fail(Step::Write, errno);
    if (failure_) return failure_;
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        fail(Step::Rename, errno);
        return failure_;
    }
    committed_ = true;
    // The rename itself lives in the folder: until the folder is synced, a
    // power cut can bring the old name back.
    const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
    // A folder this user may write but not read, or a file system that
    // syncs no folders, cannot be synced: the file is in place, and calling
    // that a failed save would have the person save again for nothing.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        if (errno != EACCES) fail(Step::SyncFolder, errno);
        return failure_;
    }
    if (sync_(dir) != 0 && errno != EINVAL) fail(Step::SyncFolder, errno);
    ::close(dir);
    return failure_;
}

}  // namespace levora::basic
