#include "platform/process/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/basic/Error.h"

namespace levora::process {

std::unique_ptr<FileLock> FileLock::tryAcquire(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw RuntimeError(
            err::PermissionDenied,
            "Permission denied: cannot open \"" + file.string() + "\": " + std::strerror(errno));
    }
    // A lock of its own open file: a second open in this process is refused too.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<FileLock>(new FileLock(fd));
}

FileLock::~FileLock() { ::close(fd_); }

}  // namespace levora::process
