/*
 * Saves by filling a temporary file beside the target and renaming it into place, and clears away
 * what interrupted saves left. Replace sets owner and mode on the open descriptor, hands the bytes
 * to WriteAll, then flushes, closes and renames in that order; a failure between creating the
 * temporary file and renaming it goes through one lambda that unlinks it. RemoveLeftovers picks
 * its files by name through IsTemporaryName, which knows just the default mark.
 */
#include "platform/files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/files/posix_error.h"

namespace {

constexpr std::size_t kTemporaryLetters = 6;  // the XXXXXX that mkostemp fills

std::string Failure(const std::filesystem::path& path, const std::string& step, int error) {
  return "cannot save " + path.string() + " (" + step + "): " + PosixError::Describe(error);
}

}  // namespace

bool AtomicFile::WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    // A write may take fewer bytes than offered, so the loop goes on with the rest: 10 bytes with
    // 4 taken leaves 6 for the next round.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

std::optional<std::string> AtomicFile::Replace(const std::filesystem::path& path,
                                               std::string_view bytes) {
  return Replace(path, bytes, Options{});
}

std::optional<std::string> AtomicFile::Replace(const std::filesystem::path& path,
                                               std::string_view bytes, const Options& options) {
  const auto directory = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string pattern = path.string() + std::string(options.temporaryMark) + "XXXXXX";
  // mkostemp writes the chosen letters into this buffer, so it must be writable and end in a null.
  // tempName points into it later, so it must not grow after that.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    return Failure(path, "creating a temporary file", errno);
  }
  const char* tempName = name.data();
  auto abandon = [&](const std::string& step, int error) {
    ::unlink(tempName);
    return Failure(path, step, error);
  };
  // Where this user may keep the owner (root, or a group of the user's own), it is kept.
  if (options.owner && ::fchown(fd, options.owner->first, options.owner->second) != 0) {
    (void)::fchown(fd, static_cast<uid_t>(-1), options.owner->second);
  }
  // The mode comes after the owner because a change of owner can clear the set-user-ID and
  // set-group-ID bits.
  if (options.mode && ::fchmod(fd, *options.mode) != 0) {
    const int error = errno;
    ::close(fd);
    return abandon("setting its mode", error);
  }
  if (!WriteAll(fd, bytes)) {
    // Kept before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    return abandon("writing", error);
  }
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    return abandon("flushing", error);
  }
  if (::close(fd) != 0) {
    return abandon("closing", errno);
  }
  if (::rename(tempName, path.c_str()) != 0) {
    return abandon("renaming over the old file", errno);
  }
  // The rename reaches the disk only once the folder itself is flushed.
  const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) {
    return Failure(directory, "opening the folder to flush it", errno);
  }
  const int syncResult = ::fsync(dirFd);
  const int syncError = errno;
  ::close(dirFd);
  if (syncResult != 0) {
    return Failure(directory, "flushing the folder", syncError);
  }
  return std::nullopt;
}

bool AtomicFile::IsTemporaryName(const std::string& name) {
  // Something must stand before the mark: ".tmp-abc123" has 11 characters, 5 + 6, and is refused,
  // while "a.tmp-abc123" has 12 and its mark is looked for at 1.
  if (name.size() <= kTemporaryMark.size() + kTemporaryLetters) {
    return false;
  }
  const std::size_t mark = name.size() - kTemporaryLetters - kTemporaryMark.size();
  if (name.compare(mark, kTemporaryMark.size(), kTemporaryMark) != 0) {
    return false;
  }
  return std::all_of(name.end() - kTemporaryLetters, name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

std::vector<std::filesystem::path> AtomicFile::RemoveLeftovers(
    const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> removed;
  std::error_code error;
  // A folder that cannot be opened gives an empty iteration, and so an empty result.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    std::error_code ignored;
    if (IsTemporaryName(entry.path().filename().string()) &&
        entry.symlink_status(ignored).type() == std::filesystem::file_type::regular &&
        std::filesystem::remove(entry.path(), ignored)) {
      removed.push_back(entry.path());
    }
  }
  return removed;
}
