/*
 * Takes two advisory locks, on the data directory and on its .lock file, and gives them up by
 * closing their descriptors. Acquire opens both before locking either; a .lock that cannot be used
 * is logged and left out, while a directory that cannot be opened or locked ends the attempt. The
 * object owns both descriptors, and moving it hands them over.
 */
#include "platform/files/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/files/posix_error.h"
#include "platform/log/log.h"

namespace {

// 0, or the errno of a lock that could not be taken.
int LockNow(int fd) {
  int result;
  do {
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK, which Fail turns into the
    // message about a running copy.
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

void Fail(const std::filesystem::path& directory, int lockError, std::string* error) {
  if (lockError == EWOULDBLOCK) {
    *error = "another Protein Diary is already running on the data directory " + directory.string();
  } else {
    *error = "cannot lock the data directory " + directory.string() + ": " +
             PosixError::Describe(lockError);
  }
}

}  // namespace

std::optional<DirectoryLock> DirectoryLock::Acquire(const std::filesystem::path& directory,
                                                    std::string* error) {
  const auto lockPath = directory / ".lock";
  // Opened without blocking and never through a link: whatever sits at the name is looked at
  // before it is locked.
  int fileFd =
      ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600);
  // With O_CREAT these two errors mean that the folder itself is missing or is no folder, so there
  // is nothing to lock. Other errors, such as ELOOP for a link at the name, leave the directory
  // lock to do the work.
  if (fileFd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
    *error = "cannot open the lock file " + lockPath.string() + ": " + PosixError::Describe(errno);
    return std::nullopt;
  }
  std::string problem = fileFd < 0 ? PosixError::Describe(errno) : std::string();
  struct stat info {};
  if (fileFd >= 0 && (::fstat(fileFd, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fileFd);
    // The -1 sends this case through the same log message as a failed open, and later skips the
    // file's lock.
    fileFd = -1;
    problem = "it is not a regular file";
  }
  if (fileFd < 0) {
    Log::Error("cannot use the lock file " + lockPath.string() + " (" + problem +
               "); the data directory itself is locked");
  }
  const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directoryFd < 0) {
    const int openError = errno;
    if (fileFd >= 0) {
      ::close(fileFd);
    }
    *error = "cannot open the data directory " + directory.string() + ": " +
             PosixError::Describe(openError);
    return std::nullopt;
  }
  // Owns both descriptors from here on, so the failure returns below close them and drop a lock
  // already taken.
  DirectoryLock lock(directoryFd, fileFd);
  if (const int lockError = LockNow(directoryFd); lockError != 0) {
    Fail(directory, lockError, error);
    return std::nullopt;
  }
  if (const int lockError = fileFd >= 0 ? LockNow(fileFd) : 0; lockError != 0) {
    Fail(directory, lockError, error);
    return std::nullopt;
  }
  return lock;
}

// The source is left with -1, so its destructor closes nothing and the locks stay held by the new
// object.
DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : directoryFd_(std::exchange(other.directoryFd_, -1)),
      fileFd_(std::exchange(other.fileFd_, -1)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  // Moving an object onto itself must not reach Release, which would drop its own locks.
  if (this != &other) {
    Release();
    directoryFd_ = std::exchange(other.directoryFd_, -1);
    fileFd_ = std::exchange(other.fileFd_, -1);
  }
  return *this;
}

DirectoryLock::~DirectoryLock() {
  Release();
}

void DirectoryLock::Release() {
  for (int* fd : {&directoryFd_, &fileFd_}) {
    if (*fd >= 0) {
      ::close(*fd);
      *fd = -1;
    }
  }
}
