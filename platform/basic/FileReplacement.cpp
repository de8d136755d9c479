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

namespace {

// The kernel's own limit on the links one path may pass through.
constexpr int MaxLinks = 40;

// The file a save through `file` writes: past every symbolic link, each
// relative one read from its own folder, as open(2) would follow them. It
// need not exist (a link that leads nowhere names the file to make); `error`
// is set when the way cannot be followed.
struct Resolved {
    fs::path file;
    int error = 0;
};
Resolved followLinks(fs::path file) {
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0) return {file, errno == ENOENT ? 0 : errno};
        if (!S_ISLNK(info.st_mode)) return {file, 0};
        if (links == MaxLinks) return {file, ELOOP};
        // As the kernel's protected links: in a sticky folder that every user
        // may write (/tmp), a link is followed only when it is the follower's
        // or the folder owner's, or a link planted there would turn a save by
        // root onto any file at all.
        struct stat folder {};
        const fs::path parent = file.parent_path().empty() ? fs::path(".") : file.parent_path();
        if (::stat(parent.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
            (folder.st_mode & S_IWOTH) != 0 && info.st_uid != ::geteuid() &&
            info.st_uid != folder.st_uid)
            return {file, EACCES};
        std::error_code ec;
        const fs::path next = fs::read_symlink(file, ec);
        if (ec) return {file, ec.value()};
        file = next.is_absolute() ? next : file.parent_path() / next;
    }
}

}  // namespace

FileReplacement::FileReplacement(fs::path target, SyncCall sync)
    : sync_(sync != nullptr ? sync : ::fsync) {
    Resolved resolved = followLinks(std::move(target));
    target_ = std::move(resolved.file);
    if (resolved.error != 0) {
        fail(Step::Open, resolved.error);
        return;
    }
    struct stat old {};
    const bool replacing = ::stat(target_.c_str(), &old) == 0;
    // A folder in the way would refuse only the rename, after all the writing.
    if (replacing && S_ISDIR(old.st_mode)) {
        fail(Step::Open, EISDIR);
        return;
    }
    // The rename needs only the folder's permission: without this, a file
    // made read-only, or another user's that this one may not write, would be
    // replaced all the same. Asked as open(2) would decide, so root may.
    if (replacing && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
        fail(Step::Open, errno);
        return;
    }
    // Private while it is written: the old file's permissions may be
    // narrower than the umask's. A file made anew gets a plain create's.
    const mode_t mode = replacing ? 0600 : 0666;
    std::random_device random;
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = target_;
        temporary_ += ".saving" + std::to_string(::getpid()) + "-" + std::to_string(random());
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        fail(Step::Open, errno);
        temporary_.clear();
        return;
    }
    if (replacing) old_ = Old{old.st_mode & 07777, old.st_uid, old.st_gid};
}

FileReplacement::~FileReplacement() { discard(); }

void FileReplacement::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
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
    if (failure_) {
        discard();
        return failure_;
    }
    if (old_) {
        // A save by root or by a group-mate leaves a shared file its owner's
        // and its group's; who may not give it away keeps it, as the system
        // refuses that (EPERM), and a file system without owners ignores it.
        // Before the mode, as a change of owner clears the set-id bits.
        if (::fchown(fd_, old_->owner, old_->group) != 0)
            static_cast<void>(::fchown(fd_, static_cast<uid_t>(-1), old_->group));
        // A file system without permissions leaves the new file private.
        static_cast<void>(::fchmod(fd_, old_->mode));
    }
    // The data reach the disk before the name does, or a power cut after the
    // rename can leave an empty file in place of both versions.
    if (sync_(fd_) != 0) fail(Step::Sync, errno);
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) fail(Step::Write, errno);
    if (!failure_ && ::rename(temporary_.c_str(), target_.c_str()) != 0) fail(Step::Rename, errno);
    if (failure_) {
        discard();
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
