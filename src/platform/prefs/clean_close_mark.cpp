/*
 * Boils the store file down to one line of text and keeps that line in a neighbouring file, so
 * that a later opening can compare the two. Write and Take both build the line through
 * Fingerprint, and equality of the two strings is the whole test. Write therefore has to run after
 * the last change to the store, and Take before the next one. A mark serves one opening, since
 * Take unlinks it before it compares anything.
 */
#include "platform/prefs/clean_close_mark.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

namespace {

// The header's file change counter: four big-endian bytes at offset 24.
constexpr off_t kCounterOffset = 24;

std::optional<std::string> Fingerprint(const std::filesystem::path& store) {
  const int fd = ::open(store.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    return std::nullopt;
  }
  struct stat info {};
  std::array<unsigned char, 4> counter{};
  // The counter must be read whole, so a file of fewer than 28 bytes (offset 24 plus 4) gets no
  // fingerprint and can neither be marked nor matched.
  const bool read = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                    ::pread(fd, counter.data(), counter.size(), kCounterOffset) ==
                        static_cast<ssize_t>(counter.size());
  ::close(fd);
  if (!read) {
    return std::nullopt;
  }
  const std::uint32_t count = (std::uint32_t{counter[0]} << 24) |
                              (std::uint32_t{counter[1]} << 16) | (std::uint32_t{counter[2]} << 8) |
                              std::uint32_t{counter[3]};
  std::ostringstream text;
  text << "1 " << info.st_dev << ' ' << info.st_ino << ' ' << info.st_size << ' '
       << info.st_mtim.tv_sec << ' ' << info.st_mtim.tv_nsec << ' ' << info.st_ctim.tv_sec << ' '
       << info.st_ctim.tv_nsec << ' ' << count << '\n';
  return text.str();
}

// lstat looks at the name itself, so a dangling link counts as present.
bool Exists(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

std::filesystem::path CleanCloseMark::PathFor(const std::filesystem::path& store) {
  return store.string() + "-clean";
}

bool CleanCloseMark::Write(const std::filesystem::path& store) {
  const std::optional<std::string> fingerprint = Fingerprint(store);
  // While a -wal file is there, the store file alone may lack committed changes, and its
  // fingerprint would vouch for too little.
  if (!fingerprint || Exists(store.string() + "-wal")) {
    return false;
  }
  const std::filesystem::path mark = PathFor(store);
  ::unlink(mark.c_str());
  // O_EXCL after the unlink means the mark is a newly made file; if something still sits at that
  // name, the open fails and no mark is written.
  const int fd = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    return false;
  }
  // Not synced: a mark lost with the power costs one full check, and a torn one matches nothing.
  const bool written = ::write(fd, fingerprint->data(), fingerprint->size()) ==
                       static_cast<ssize_t>(fingerprint->size());
  ::close(fd);
  if (!written) {
    ::unlink(mark.c_str());
  }
  return written;
}

bool CleanCloseMark::Take(const std::filesystem::path& store) {
  const std::filesystem::path mark = PathFor(store);
  std::string noted;
  // O_NONBLOCK keeps a FIFO of this name from blocking the opening; the S_ISREG test then turns it
  // away.
  const int fd = ::open(mark.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd >= 0) {
    struct stat info {};
    std::array<char, 256> bytes{};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
      // A fingerprint is well under 256 bytes, so one read takes it whole, and a longer file is
      // cut to a text that cannot match.
      const ssize_t got = ::read(fd, bytes.data(), bytes.size());
      noted.assign(bytes.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    ::close(fd);
  }
  if (Exists(mark)) {
    ::unlink(mark.c_str());
  }
  if (noted.empty() || Exists(store.string() + "-wal")) {
    return false;
  }
  const std::optional<std::string> now = Fingerprint(store);
  return now && *now == noted;
}
