/*
 * Works out what an output path really names, then writes to it in the way that suits it. Resolve
 * follows links by hand until it meets an open descriptor, a file that is no link, or a free name,
 * and records the kind, the identity and the folders above. InsideOf uses those identities to tell
 * whether the output would land in a guarded folder. Write either streams the bytes or replaces
 * the file through AtomicFile, relying on what Resolve recorded.
 */
#include "platform/files/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "platform/files/atomic_file.h"
#include "platform/files/posix_error.h"

namespace {

constexpr int kMostLinks = 40;  // as the kernel follows at most 40 links in one path

// Takes the whole text or nothing: "3" gives 3, while an empty text, "3x" or a number too large
// for an int gives nothing.
std::optional<int> Number(std::string_view digits) {
  int value = -1;
  const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || failed != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return value;
}

// The descriptor that a path names: /dev/fd/N, or this process's /proc/PID/fd/N (and its
// threads' /proc/PID/task/TID/fd/N), which /proc/self/fd/N and /dev/stdout resolve to.
std::optional<int> DescriptorOf(const std::filesystem::path& path) {
  const std::string text = path.string();
  // The closing slash keeps process 42 from matching /proc/421/.
  const std::string own = "/proc/" + std::to_string(::getpid()) + "/";
  std::string_view rest;
  if (text.starts_with("/dev/fd/")) {
    rest = std::string_view(text).substr(8);
  } else if (text.starts_with(own)) {
    rest = std::string_view(text).substr(own.size());
    if (rest.starts_with("task/")) {
      // Skips the thread's number: "task/43/fd/1" has its next slash at 7, which leaves "fd/1" and
      // in the end "1".
      const std::size_t slash = rest.find('/', 5);
      if (slash == std::string_view::npos) {
        return std::nullopt;
      }
      rest.remove_prefix(slash + 1);
    }
    if (!rest.starts_with("fd/")) {
      return std::nullopt;
    }
    rest.remove_prefix(3);
  } else {
    return std::nullopt;
  }
  return Number(rest);
}

// Ignores SIGPIPE while a stream is written, so a reader that goes away early is a write
// error with its reason instead of the end of the process.
class IgnoredBrokenPipe {
 public:
  IgnoredBrokenPipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &previous_);
  }
  // Not copyable, as each copy's destructor would restore the old action again. The action belongs
  // to the whole process, not to one thread.
  IgnoredBrokenPipe(const IgnoredBrokenPipe&) = delete;
  IgnoredBrokenPipe& operator=(const IgnoredBrokenPipe&) = delete;
  ~IgnoredBrokenPipe() { ::sigaction(SIGPIPE, &previous_, nullptr); }

 private:
  struct sigaction previous_ {};
};

}  // namespace

std::optional<OutputFile> OutputFile::Resolve(const std::filesystem::path& file,
                                              std::string* error) {
  OutputFile output;
  output.given_ = file;
  auto fail = [&](const std::string& why) {
    *error = "cannot save " + file.string() + ": " + why;
    return std::nullopt;
  };
  std::error_code code;
  std::filesystem::path path = std::filesystem::absolute(file, code).lexically_normal();
  if (code) {
    return fail(code.message());
  }
  // `links` counts the links already followed, so a chain of 40 is accepted and the 41st fails
  // with ELOOP, which also ends a loop of links.
  for (int links = 0;; ++links) {
    if (links > kMostLinks) {
      return fail(PosixError::Describe(ELOOP));
    }
    const std::filesystem::path name = path.filename();
    // A path such as "out/" has an empty last part after normalising. It can name no file to
    // write, so stat serves just to pick the message.
    if (name.empty() || name == "." || name == "..") {
      struct stat info {};
      if (::stat(path.c_str(), &info) != 0) {
        return fail(PosixError::Describe(errno));
      }
      return fail(S_ISDIR(info.st_mode) ? "it is a folder" : PosixError::Describe(ENOTDIR));
    }
    // The folders first, so that no link among them hides a descriptor path or the folder
    // the file is really in.
    const std::filesystem::path folder = std::filesystem::canonical(path.parent_path(), code);
    if (code) {
      return fail("its folder " + path.parent_path().string() + ": " + code.message());
    }
    path = folder / name;
    // Looked for before the link is read, because entries in /proc/PID/fd are links themselves and
    // following one would lose the descriptor. /dev/stdout takes two passes: its link leads to
    // /proc/self/fd/1, whose folder resolves to /proc/PID/fd.
    if (const std::optional<int> descriptor = DescriptorOf(path)) {
      struct stat info {};
      const int flags = ::fcntl(*descriptor, F_GETFL);
      if (flags < 0 || ::fstat(*descriptor, &info) != 0) {
        return fail("descriptor " + std::to_string(*descriptor) + " is not open");
      }
      // Write-only and read-write both pass. The check comes now so that the caller hears of it
      // before producing any bytes to write.
      if ((flags & O_ACCMODE) == O_RDONLY) {
        return fail("descriptor " + std::to_string(*descriptor) + " is not open for writing");
      }
      output.kind_ = Kind::Descriptor;
      output.descriptor_ = *descriptor;
      output.existing_ = Identity{info.st_dev, info.st_ino};
      return output;
    }
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
      if (errno != ENOENT) {
        return fail(PosixError::Describe(errno));
      }
      break;  // a new file
    }
    if (!S_ISLNK(link.st_mode)) {
      break;
    }
    const std::filesystem::path leads = std::filesystem::read_symlink(path, code);
    if (code) {
      return fail(code.message());
    }
    // A relative link starts from the folder that holds it: in /a, a link to ../c/f sends the next
    // pass to /c/f.
    path = (leads.is_absolute() ? leads : folder / leads).lexically_normal();
  }
  output.target_ = path;
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      return fail("it is a folder");
    }
    if (S_ISBLK(info.st_mode) || S_ISSOCK(info.st_mode)) {
      return fail(S_ISBLK(info.st_mode) ? "it is a block device" : "it is a socket");
    }
    // Folders, block devices and sockets are gone by now, so what is not a regular file, such as a
    // FIFO or a character device, is written in place; a rename would put a plain file where it
    // stood.
    output.kind_ = S_ISREG(info.st_mode) ? Kind::Replace : Kind::Stream;
    output.existing_ = Identity{info.st_dev, info.st_ino};
    // Keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the file
    // type.
    output.existingMode_ = info.st_mode & 07777;
    output.owner_ = info.st_uid;
    output.group_ = info.st_gid;
  }
  // Records the folders from the file's own up to and including the root, as device and inode, so
  // InsideOf does not depend on how a path is spelled. A folder that cannot be read by stat is
  // passed over.
  for (std::filesystem::path folder = path.parent_path();; folder = folder.parent_path()) {
    struct stat above {};
    if (::stat(folder.c_str(), &above) == 0) {
      output.folders_.push_back({above.st_dev, above.st_ino});
    }
    if (folder == folder.root_path() || folder.empty()) {
      break;
    }
  }
  return output;
}

std::optional<std::string> OutputFile::InsideOf(const std::filesystem::path& folder) const {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    // A guarded folder that cannot be looked up holds nothing to protect here, so it gives no
    // objection.
    return std::nullopt;
  }
  const Identity guarded{info.st_dev, info.st_ino};
  if (existing_ == guarded) {
    return "it is " + folder.string();
  }
  for (const Identity& above : folders_) {
    if (above == guarded) {
      return "it is in " + folder.string();
    }
  }
  // A new file cannot be another name of an existing entry. For a descriptor Resolve records no
  // folders, so the search below is what finds it.
  if (!existing_) {
    return std::nullopt;
  }
  std::error_code code;
  for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
    struct stat own {};
    struct stat led {};
    const char* name = entry.path().c_str();
    // lstat matches a hard link of the output, and stat matches an entry that is a link leading to
    // it. Only the folder's direct entries are compared.
    if ((::lstat(name, &own) == 0 && Identity{own.st_dev, own.st_ino} == *existing_) ||
        (::stat(name, &led) == 0 && Identity{led.st_dev, led.st_ino} == *existing_)) {
      return "it is " + entry.path().string() + " under another name";
    }
  }
  return std::nullopt;
}

std::string OutputFile::Failure(const std::string& step, int error) const {
  return "cannot save " + given_.string() + " (" + step + "): " + PosixError::Describe(error);
}

std::optional<std::string> OutputFile::Write(std::string_view bytes, NewFileMode mode) const {
  // The mode for a new file matters to Replace alone, as a stream creates nothing.
  return kind_ == Kind::Replace ? Replace(bytes, mode) : Stream(bytes);
}

std::optional<std::string> OutputFile::Stream(std::string_view bytes) const {
  // Lives until the return, so it covers the writes and the close alike.
  const IgnoredBrokenPipe ignored;
  if (kind_ == Kind::Descriptor) {
    // The descriptor as it was handed over: its place in the file and its append mode stay.
    return AtomicFile::WriteAll(descriptor_, bytes) ? std::nullopt
                                                    : std::optional(Failure("writing", errno));
  }
  // A FIFO waits here for its reader, as any writer of a FIFO does.
  const int fd = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  // The open has no O_CREAT, so a target that vanished since Resolve is an error and no plain file
  // appears in its place.
  if (fd < 0) {
    return Failure("opening", errno);
  }
  if (!AtomicFile::WriteAll(fd, bytes)) {
    const int error = errno;
    ::close(fd);
    return Failure("writing", error);
  }
  if (::close(fd) != 0) {
    return Failure("closing", errno);
  }
  return std::nullopt;
}

std::optional<std::string> OutputFile::Replace(std::string_view bytes, NewFileMode mode) const {
  AtomicFile::Options options;
  options.temporaryMark = kPartialMark;
  // A replaced file hands its mode and owner to the new one, which would otherwise get those of a
  // fresh temporary file.
  if (existing_) {
    options.mode = existingMode_;
    options.owner = std::pair(owner_, group_);
  } else if (mode == NewFileMode::Document) {
    // The mask can be read only by setting it, so it is set to 0 and put back at once. A mask of
    // 022 gives 0666 & ~022 = 0644; a new file of another kind keeps the temporary file's 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    options.mode = 0666 & ~mask;
  }
  // target_ has its links resolved, so the rename replaces the file they lead to and the links
  // stay.
  return AtomicFile::Replace(target_, bytes, options);
}
