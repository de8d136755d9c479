#pragma once

#include <filesystem>
#include <memory>

namespace levora::process {

// An exclusive lock on a file, held by this process until it is destroyed.
// The system drops it when the process ends however it ends, so a copy of a
// program that crashed leaves no lock behind.
class FileLock {
  public:
    // The system's flock(2); a test may stand in a file system that has none.
    using LockCall = int (*)(int fd, int operation);

    // Nothing when another holder has the lock (another process, or another
    // lock of this one). The file is made, readable by every user, when it is
    // missing. Any other failure throws a RuntimeError whose description names
    // the file and what is wrong: the file cannot be made or opened, a folder,
    // symbolic link or other thing that is no plain file stands at its name
    // (never followed), or the file system takes no lock on it.
    static std::unique_ptr<FileLock> tryAcquire(const std::filesystem::path& file,
                                                LockCall lockCall = nullptr);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace levora::process
