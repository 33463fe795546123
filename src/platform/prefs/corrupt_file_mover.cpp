/*
 * Renames a database file, then whichever of its companions exist, to a free name built from the
 * old one. The public methods only choose the base name; MoveTo counts up until a name is free and
 * does the moves. The main file goes first, so a failure there leaves the whole set in place. A
 * failure on a companion comes after the main file has moved, and the result is then empty
 * although the file is at its new name.
 */
#include "platform/prefs/corrupt_file_mover.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/files/posix_error.h"

namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm"};

// Only ENOENT counts as absent, so a companion that cannot be looked at is still tried, and its
// failure reported, instead of being silently left behind.
bool Exists(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Renames without ever replacing an existing target; returns 0 or an errno value.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  // EINVAL is the answer of a file system without this flag, ENOSYS that of a kernel without the
  // call; other errors, EEXIST among them, go straight to the caller.
  if (errno != EINVAL && errno != ENOSYS) {
    return errno;
  }
  // The file system cannot rename exclusively; the data directory lock keeps others out.
  if (Exists(to)) {
    return EEXIST;
  }
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const char* suffix) {
  return std::filesystem::path(path.string() + suffix);
}

std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // With a four-digit year the stamp takes 15 characters and a terminator, well within 32.
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

// `error` must point to a string; it is written only on failure.
std::optional<std::filesystem::path> MoveTo(const std::filesystem::path& file,
                                            const std::string& base, std::string* error) {
  for (int counter = 1;; ++counter) {
    const std::filesystem::path target = counter == 1 ? base : base + "-" + std::to_string(counter);
    // All three names must be free, so that the set stays together under one name: a leftover
    // base-wal alone sends the search on to base-2.
    if (Exists(target) || Exists(WithSuffix(target, "-wal")) ||
        Exists(WithSuffix(target, "-shm"))) {
      continue;
    }
    const int mainError = RenameNoReplace(file, target);
    // The name was taken after the check above, so the next number is tried.
    if (mainError == EEXIST) {
      continue;
    }
    if (mainError != 0) {
      *error = "cannot move " + file.string() + " to " + target.string() + ": " +
               PosixError::Describe(mainError);
      return std::nullopt;
    }
    for (const char* suffix : kCompanions) {
      const auto companion = WithSuffix(file, suffix);
      if (!Exists(companion)) {
        continue;
      }
      const auto companionTarget = WithSuffix(target, suffix);
      // The main file already has its new name, so even EEXIST ends the move here: another number
      // would part the companion from it.
      if (const int moveError = RenameNoReplace(companion, companionTarget); moveError != 0) {
        // A journal left beside a fresh database would be replayed into it, so stop here.
        *error = "moved " + file.string() + " to " + target.string() + " but cannot move " +
                 companion.string() + " to " + companionTarget.string() + ": " +
                 PosixError::Describe(moveError);
        return std::nullopt;
      }
    }
    return target;
  }
}

}  // namespace

std::optional<std::filesystem::path> CorruptFileMover::MoveAside(const std::filesystem::path& file,
                                                                 std::string* error) {
  return MoveAside(file, LocalStamp(), error);
}

// A stamp used twice for the same file is no error: the second move ends in -2.
std::optional<std::filesystem::path> CorruptFileMover::MoveAside(const std::filesystem::path& file,
                                                                 const std::string& stamp,
                                                                 std::string* error) {
  return MoveTo(file, file.string() + ".corrupt-" + stamp, error);
}

std::optional<std::filesystem::path> CorruptFileMover::MoveAsideAs(
    const std::filesystem::path& file, const std::string& label, std::string* error) {
  return MoveTo(file, file.string() + "." + label + "-" + LocalStamp(), error);
}
