/*
 * Opens a path once, then asks the open descriptor, not the path, for type and size, so the checks
 * hold for the very file that is read. The bytes go into a buffer that grows up to one past the
 * caller's limit. Failures come back as values with a reason, and the descriptor is closed on
 * whichever return is taken.
 */
#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/files/posix_error.h"

namespace {

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  // A copy would close the same number twice, the second time perhaps after another open had
  // reused it.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  int Get() const { return fd_; }

 private:
  int fd_;
};

std::string Kind(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a folder";
  }
  if (S_ISFIFO(mode)) {
    return "a FIFO";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "a device";
  }
  return S_ISSOCK(mode) ? "a socket" : "something else";
}

RegularFile::Contents Failed(std::string why) {
  return {RegularFile::Status::Failed, {}, std::move(why)};
}

}  // namespace

RegularFile::Contents RegularFile::Read(const std::filesystem::path& path, std::size_t maxBytes) {
  // Without O_NONBLOCK, opening a FIFO that has no writer would wait here.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Get() < 0) {
    // A missing parent folder or a dangling link also gives ENOENT and so counts as Missing.
    if (errno == ENOENT) {
      return {Status::Missing, {}, {}};
    }
    return Failed(PosixError::Describe(errno));
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) {
    return Failed(PosixError::Describe(errno));
  }
  if (!S_ISREG(info.st_mode)) {
    return Failed("not reading it: it is " + Kind(info.st_mode) + ", not a regular file");
  }
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    return Failed("the file is larger than " + std::to_string(maxBytes) + " bytes");
  }
  // The size may change while reading; one byte past the limit shows a file grown too large.
  std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t filled = 0;
  while (true) {
    if (filled == bytes.size()) {
      if (filled > maxBytes) {
        return Failed("the file is larger than " + std::to_string(maxBytes) + " bytes");
      }
      // With a limit of 150 and a size of 100, the buffer starts at 101; once full it becomes
      // min(202, 151) = 151, and filling that fails.
      bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
    }
    const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return Failed(PosixError::Describe(errno));
    }
    if (got == 0) {
      break;
    }
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return {Status::Read, std::move(bytes), {}};
}
