/*
 * Chooses the app's data folder, creates it and tells whether a file lies in it. Open runs the
 * steps in order: Resolve works out a path, CreatePrivate makes what is missing of it, and an
 * access check confirms that the folder can be used. Holds stands apart from these and compares
 * real paths first, then file identities.
 */
#include "platform/files/data_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/posix_error.h"

namespace {

constexpr const char* kAppFolder = "protein-diary";

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, which also lets Resolve read the front character of
  // a returned value.
  if (value == nullptr || *value == '\0') {
    return std::nullopt;
  }
  return std::string(value);
}

// Creates each missing folder on the way down with mode 0700 (chmod afterwards so the umask
// cannot widen or narrow it). Existing folders keep their mode.
bool CreatePrivate(const std::filesystem::path& path, std::string* error) {
  std::filesystem::path partial;
  for (const auto& part : path) {
    partial /= part;
    // Creating first and looking only on failure leaves no gap between a check and the creation.
    // For /a/b the loop tries /, /a and /a/b.
    if (::mkdir(partial.c_str(), 0700) == 0) {
      if (::chmod(partial.c_str(), 0700) != 0) {
        *error = "cannot set the mode of the data directory " + partial.string() + ": " +
                 PosixError::Describe(errno);
        return false;
      }
      continue;
    }
    // Kept because the stat below may overwrite errno.
    const int mkdirError = errno;
    struct stat info {};
    // stat follows links, so a link to a folder is accepted as a folder on the way down.
    if (mkdirError == EEXIST && ::stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      continue;
    }
    *error = "cannot create the data directory " + path.string() + ": " +
             (mkdirError == EEXIST ? partial.string() + " is not a directory"
                                   : partial.string() + ": " + PosixError::Describe(mkdirError));
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> DataDirectory::Resolve(
    const std::optional<std::string>& explicitDir, std::string* error) {
  if (explicitDir) {
    // An empty argument is an error of its own and does not fall back to the environment.
    if (explicitDir->empty()) {
      *error = "the data directory given with --data-dir is empty";
      return std::nullopt;
    }
    std::error_code failure;
    auto absolute = std::filesystem::absolute(*explicitDir, failure);
    if (failure) {
      *error = "cannot resolve the data directory " + *explicitDir + ": " + failure.message();
      return std::nullopt;
    }
    return absolute.lexically_normal();
  }
  // Relative XDG paths are invalid by the XDG rules and are ignored.
  if (auto xdg = Environment("XDG_DATA_HOME"); xdg && xdg->front() == '/') {
    // XDG_DATA_HOME=/data gives /data/protein-diary; without it, HOME=/home/u gives
    // /home/u/.local/share/protein-diary.
    return (std::filesystem::path(*xdg) / kAppFolder).lexically_normal();
  }
  if (auto home = Environment("HOME"); home && home->front() == '/') {
    return (std::filesystem::path(*home) / ".local" / "share" / kAppFolder).lexically_normal();
  }
  *error =
      "cannot find a data directory: neither XDG_DATA_HOME nor HOME is an absolute path; "
      "pass --data-dir DIR";
  return std::nullopt;
}

std::optional<DataDirectory> DataDirectory::Open(std::optional<std::string> explicitDir,
                                                 std::string* error) {
  auto path = Resolve(explicitDir, error);
  if (!path || !CreatePrivate(*path, error)) {
    return std::nullopt;
  }
  // An existing folder kept its mode, so it may still refuse this user. Search permission is
  // needed as well as read and write to reach the files inside.
  if (::access(path->c_str(), R_OK | W_OK | X_OK) != 0) {
    *error =
        "the data directory " + path->string() + " is not usable: " + PosixError::Describe(errno);
    return std::nullopt;
  }
  return DataDirectory(std::move(*path));
}

bool DataDirectory::Holds(const std::filesystem::path& directory,
                          const std::filesystem::path& file) {
  std::error_code error;
  const auto folder = std::filesystem::canonical(directory, error);
  if (error) {
    return false;
  }
  // A file that does not exist yet is looked for by its folder.
  auto resolved = std::filesystem::weakly_canonical(file, error);
  if (error) {
    return false;
  }
  // Climbs from the file towards the root, so /d/a/b is compared as /d/a/b, /d/a and /d. The
  // folder itself counts as held.
  for (auto up = resolved; up.has_relative_path(); up = up.parent_path()) {
    if (up == folder) {
      return true;
    }
  }
  struct stat target {};
  // A file that does not exist has no inode, so it cannot be a hard link of an entry.
  if (::stat(resolved.c_str(), &target) != 0) {
    return false;
  }
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    struct stat info {};
    // Device and inode together identify a file. lstat takes each entry as it is, so an entry that
    // is a link is compared by its own inode. Subfolders are not searched.
    if (::lstat(entry.path().c_str(), &info) == 0 && info.st_dev == target.st_dev &&
        info.st_ino == target.st_ino) {
      return true;
    }
  }
  return false;
}
