#include "platform/process/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/basic/Error.h"

namespace levora::process {

namespace {

// A link at the lock's name is never followed (another user could point it at
// a file of ours), and a pipe there must not wait for a writer.
constexpr int OpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
// Readable by every user, whatever this one's umask: another user's copy of
// the program needs to open the file to find the lock.
constexpr mode_t LockFileMode = 0644;

[[noreturn]] void fail(long number, const std::filesystem::path& file, const std::string& what) {
    throw RuntimeError(number, "The lock file \"" + file.string() + "\" " + what);
}

long errorNumber(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return err::PermissionDenied;
        case ENOENT:
        case ENOTDIR:
            return err::PathNotFound;
        default:
            return err::DeviceIoError;
    }
}

// The file at `file` opened for the lock, made when missing. Exclusive locks
// need no write access on a local file system, but an NFS client emulates them
// by locks that do: the file is opened for writing where this user may write it.
int openLockFile(const std::filesystem::path& file) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = ::open(file.c_str(), O_RDWR | OpenFlags);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == EISDIR))
            fd = ::open(file.c_str(), O_RDONLY | OpenFlags);
        if (fd >= 0) return fd;
        int error = errno;
        if (error == ELOOP)
            fail(err::PermissionDenied, file,
                 "is a symbolic link; a lock file is never followed to another file.");
        if (error != ENOENT)
            fail(errorNumber(error), file,
                 std::string("cannot be opened: ") + std::strerror(error));
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | OpenFlags, LockFileMode);
        if (fd >= 0) {
            ::fchmod(fd, LockFileMode);
            return fd;
        }
        error = errno;
        // EEXIST: another copy made it meanwhile, open that one.
        if (error != EEXIST)
            fail(errorNumber(error), file, std::string("cannot be made: ") + std::strerror(error));
    }
    fail(err::DeviceIoError, file, "keeps changing while it is opened.");
}

}  // namespace

std::unique_ptr<FileLock> FileLock::tryAcquire(const std::filesystem::path& file,
                                               LockCall lockCall) {
    const int fd = openLockFile(file);
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const bool folder = S_ISDIR(status.st_mode);
        ::close(fd);
        fail(err::PermissionDenied, file,
             folder ? "is a folder, not a file." : "is not a plain file.");
    }
    // A lock of its own open file: a second open in this process is refused too.
    if ((lockCall ? lockCall : ::flock)(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return nullptr;
        fail(err::DeviceIoError, file,
             std::string("cannot be locked: ") + std::strerror(error) +
                 (error == ENOLCK ? " (the file system keeps no locks)." : "."));
    }
    return std::unique_ptr<FileLock>(new FileLock(fd));
}

FileLock::~FileLock() { ::close(fd_); }

}  // namespace levora::process
