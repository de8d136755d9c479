#pragma once

#include <filesystem>
#include <memory>

namespace levora::process {

// An exclusive lock on a file, held by this process until it is destroyed.
// The system drops it when the process ends however it ends, so a copy of a
// program that crashed leaves no lock behind.
class FileLock {
  public:
    // Nothing when another holder has the lock (another process, or another
    // lock of this one); the file is made when it is missing. Throws
    // RuntimeError(PermissionDenied) when the file cannot be opened.
    static std::unique_ptr<FileLock> tryAcquire(const std::filesystem::path& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

  private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace levora::process
