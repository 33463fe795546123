/*
 * Resolves output paths to what they really name, then writes through the result and checks what
 * is on disk or at the other end. Regular files are replaced whole by way of a temporary file,
 * while fifos, descriptors and devices are written as streams and keep their kind. Resolving comes
 * first and refuses what cannot be written; a failure during the write comes back as text from
 * Write. The last tests cover telling whether a file belongs to a guarded folder, and the name of
 * the temporary file.
 */
#include "platform/files/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/files/atomic_file.h"
#include "platform/files/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

OutputFile Resolved(const fs::path& file) {
  std::string error;
  std::optional<OutputFile> output = OutputFile::Resolve(file, &error);
  EXPECT_TRUE(output.has_value()) << error;
  // An EXPECT does not stop the test, so after a failed resolve /dev/null stands in and the caller
  // still gets a usable object.
  return output ? *output : *OutputFile::Resolve("/dev/null", &error);
}

TEST(OutputFileTest, AFileIsReplacedWholeWithItsExactBytesAndNothingLeftBeside) {
  ScratchDirectory scratch;
  const fs::path file = scratch.Path() / "diary.csv";
  for (const std::string& bytes : {std::string("first"), std::string("with\0nul", 8), std::string(),
                                   std::string(1 << 20, 'z')}) {
    // Resolved anew in each round: the first finds no file and creates it, the later ones replace
    // an existing one.
    const OutputFile output = Resolved(file);
    EXPECT_FALSE(output.IsStream());
    ASSERT_EQ(output.Write(bytes, OutputFile::NewFileMode::Private), std::nullopt);
    EXPECT_EQ(ScratchDirectory::ReadFile(file), bytes);
    EXPECT_EQ(ScratchDirectory::List(scratch.Path()), std::vector<std::string>{"diary.csv"});
  }
}

TEST(OutputFileTest, ModesOfNewAndExistingFiles) {
  ScratchDirectory scratch;
  // 027 takes group write and all rights of others away, so a document asked for with 0666 ends as
  // 0640. Private files get 0600, which this mask does not touch.
  const mode_t previous = ::umask(027);
  const fs::path document = scratch.Path() / "document";
  const fs::path copy = scratch.Path() / "copy";
  const fs::path existing = scratch.Path() / "existing";
  // The mode is then set with chmod, which ignores the umask. 0604 matches neither of the modes
  // for new files, so keeping it cannot be mistaken for creating the file afresh.
  ScratchDirectory::WriteFile(existing, "old");
  ::chmod(existing.c_str(), 0604);
  EXPECT_EQ(Resolved(document).Write("d", OutputFile::NewFileMode::Document), std::nullopt);
  EXPECT_EQ(Resolved(copy).Write("c", OutputFile::NewFileMode::Private), std::nullopt);
  EXPECT_EQ(Resolved(existing).Write("e", OutputFile::NewFileMode::Private), std::nullopt);
  ::umask(previous);
  EXPECT_EQ(ScratchDirectory::Mode(document), 0640u) << "what the umask gives";
  EXPECT_EQ(ScratchDirectory::Mode(copy), 0600u);
  EXPECT_EQ(ScratchDirectory::Mode(existing), 0604u) << "an existing file keeps its mode";
  EXPECT_EQ(ScratchDirectory::ReadFile(existing), "e");
}

TEST(OutputFileTest, LinksAreFollowedToTheFileThatIsReplaced) {
  ScratchDirectory scratch;
  const fs::path folder = scratch.Path() / "folder";
  fs::create_directories(folder);
  ScratchDirectory::WriteFile(folder / "target", "old");
  // A relative link is read from the folder that holds it. "second" leads to "first" by an
  // absolute path and from there to folder/target, so both kinds are followed in one chain.
  fs::create_symlink("folder/target", scratch.Path() / "first");
  fs::create_symlink(scratch.Path() / "first", scratch.Path() / "second");
  fs::create_symlink("folder", scratch.Path() / "linked-folder");
  for (const char* name : {"second", "linked-folder/target"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Resolved(scratch.Path() / name).Write(name, OutputFile::NewFileMode::Private),
              std::nullopt);
    // The name itself is the content written, so the second round cannot pass on what the first
    // one left.
    EXPECT_EQ(ScratchDirectory::ReadFile(folder / "target"), name);
    EXPECT_TRUE(fs::is_symlink(scratch.Path() / "first"));
    EXPECT_TRUE(fs::is_symlink(scratch.Path() / "second"));
    // The folder of the real target is listed, as a temporary file could be left there and not
    // beside the link.
    EXPECT_EQ(ScratchDirectory::List(folder), std::vector<std::string>{"target"});
  }
}

TEST(OutputFileTest, WhatCannotBeWrittenIsRefusedWithTheReason) {
  ScratchDirectory scratch;
  fs::create_directories(scratch.Path() / "folder");
  // Each link names the other, so following them never ends and the system gives up with an error.
  fs::create_symlink("loop-b", scratch.Path() / "loop-a");
  fs::create_symlink("loop-a", scratch.Path() / "loop-b");
  const fs::path socketPath = scratch.Path() / "socket";
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address was zeroed, so copying at most one byte less than the field leaves a closing nul.
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // A folder opened for reading gives a valid descriptor without write access, which separates
  // this case from the one that is not open at all.
  const int readOnly = ::open(scratch.Path().c_str(), O_RDONLY | O_DIRECTORY);
  struct Case {
    const char* name;
    fs::path file;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"a folder", scratch.Path() / "folder", "it is a folder"},
      {"a folder written with a slash", scratch.Path() / "folder/", "it is a folder"},
      {"a missing folder", scratch.Path() / "missing" / "x.csv", "its folder"},
      {"a loop of links", scratch.Path() / "loop-a", "Too many levels of symbolic links"},
      {"a socket", socketPath, "it is a socket"},
      {"a descriptor open for reading", "/dev/fd/" + std::to_string(readOnly),
       "is not open for writing"},
      {"a descriptor not open", "/dev/fd/999", "descriptor 999 is not open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(OutputFile::Resolve(c.file, &error).has_value());
    // The message has to repeat the path as the user gave it, besides the reason.
    EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  ::close(readOnly);
  ::close(listening);
}

TEST(OutputFileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryOne) {
  ScratchDirectory scratch;
  const fs::path file = scratch.Path() / "diary.csv";
  ScratchDirectory::WriteFile(file, "old");
  // Resolved before the limit is set, so that only the write itself can fail.
  const OutputFile output = Resolved(file);
  // A file size limit makes the write fail as a full disk would.
  rlimit previous{};
  ::getrlimit(RLIMIT_FSIZE, &previous);
  // By default SIGXFSZ ends the process when the limit is passed. Ignored, it lets the write
  // return an error instead.
  const auto handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = previous;
  // Only the soft limit is lowered, so it can be raised again without special rights. With 1024
  // bytes allowed and 4096 to write, the failure comes part way through.
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The outcome is kept and checked only after the limit and the signal handler are back, since
  // the limit holds for the whole process.
  const auto failure = output.Write(std::string(4096, 'x'), OutputFile::NewFileMode::Private);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, handler);
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->find(file.string() + " (writing)"), std::string::npos) << *failure;
  EXPECT_EQ(ScratchDirectory::ReadFile(file), "old");
  EXPECT_EQ(ScratchDirectory::List(scratch.Path()), std::vector<std::string>{"diary.csv"});
}

TEST(OutputFileTest, AFifoAndADescriptorAreStreamsAndStayWhatTheyAre) {
  ScratchDirectory scratch;
  const fs::path fifo = scratch.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // No reader exists yet, and opening a fifo for writing would normally wait for one, so resolving
  // must not block here.
  const OutputFile throughFifo = Resolved(fifo);
  EXPECT_TRUE(throughFifo.IsStream());
  std::string read;
  // Opening either end of a fifo waits for the other, so reading needs a thread of its own. The
  // text is looked at only after join.
  std::thread reader([&] { read = ScratchDirectory::ReadFile(fifo); });
  EXPECT_EQ(throughFifo.Write("through the fifo", OutputFile::NewFileMode::Private), std::nullopt);
  reader.join();
  EXPECT_EQ(read, "through the fifo");
  // Replacing by rename would have turned the fifo into a regular file.
  EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);

  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  for (const std::string& name :
       {"/dev/fd/" + std::to_string(pipeEnds[1]), "/proc/self/fd/" + std::to_string(pipeEnds[1])}) {
    SCOPED_TRACE(name);
    // The same write end is used in both rounds and once more below, so writing must not close the
    // caller's descriptor.
    const OutputFile throughPipe = Resolved(name);
    EXPECT_TRUE(throughPipe.IsStream());
    EXPECT_EQ(throughPipe.Write("piped", OutputFile::NewFileMode::Private), std::nullopt);
    // The sixth byte stays zero and ends the string after the five that are read.
    char got[6] = {};
    EXPECT_EQ(::read(pipeEnds[0], got, 5), 5);
    EXPECT_STREQ(got, "piped");
  }
  // A reader that went away is a write error, not the end of the process.
  ::close(pipeEnds[0]);
  // Resolving still succeeds, as the write end is open; the missing reader shows only in Write.
  const auto broken = Resolved("/dev/fd/" + std::to_string(pipeEnds[1]))
                          .Write("nobody reads", OutputFile::NewFileMode::Private);
  ASSERT_TRUE(broken.has_value());
  EXPECT_NE(broken->find("Broken pipe"), std::string::npos) << *broken;
  ::close(pipeEnds[1]);

  EXPECT_TRUE(Resolved("/dev/null").IsStream());
}

TEST(OutputFileTest, InsideOfAFolderByDeviceAndInode) {
  ScratchDirectory scratch;
  const fs::path guarded = scratch.Path() / "guarded";
  const fs::path outside = scratch.Path() / "outside";
  fs::create_directories(guarded / "below");
  fs::create_directories(outside);
  ScratchDirectory::WriteFile(guarded / "store", "store");
  // A hard link shares device and inode with the stored file but has an unrelated path, so
  // comparing paths would not find it.
  fs::create_hard_link(guarded / "store", outside / "hard");
  fs::create_symlink(guarded / "store", outside / "soft");
  fs::create_symlink(guarded, outside / "folder-link");
  ScratchDirectory::WriteFile(outside / "own", "own");
  // A file of the folder that is itself a link out: the file it leads to is the folder's too.
  ScratchDirectory::WriteFile(outside / "led-to", "led to");
  fs::create_symlink(outside / "led-to", guarded / "leads-out");
  struct Case {
    const char* name;
    fs::path file;
    std::optional<std::string> reason;
  };
  // The reason depends on how the file is reached. If its resolved place is in or below the
  // guarded folder, the text names the folder; if it lies elsewhere but is the same file as one of
  // the folder's entries, the text names that entry. No value means it is outside.
  const std::vector<Case> cases = {
      {"a file in it", guarded / "store", "it is in " + guarded.string()},
      {"a new file in it", guarded / "new", "it is in " + guarded.string()},
      {"a file below it", guarded / "below" / "new", "it is in " + guarded.string()},
      {"a hard link", outside / "hard",
       "it is " + (guarded / "store").string() + " under another name"},
      {"a symlink", outside / "soft", "it is in " + guarded.string()},
      {"through a linked folder", outside / "folder-link" / "new", "it is in " + guarded.string()},
      {"what a file of it leads to", outside / "led-to",
       "it is " + (guarded / "leads-out").string() + " under another name"},
      {"a file elsewhere", outside / "own", std::nullopt},
      {"a new file elsewhere", outside / "new", std::nullopt},
      {"a device", "/dev/null", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Resolved(c.file).InsideOf(guarded), c.reason);
  }
  // A guarded folder that does not exist holds nothing, so the answer is no value and not an
  // error.
  EXPECT_EQ(Resolved(outside / "own").InsideOf(scratch.Path() / "missing"), std::nullopt);
}

TEST(OutputFileTest, TheTemporaryFileIsNoLeftoverThatAStartingAppRemoves) {
  // A backup written into another data directory, where an app may start meanwhile.
  ScratchDirectory scratch;
  // The ending has six letters and digits, just as the leftovers of AtomicFile do, so the mark
  // before it is what must keep the two apart.
  const std::string name = "prefs.sqlite3" + std::string(OutputFile::kPartialMark) + "Ab12Cd";
  EXPECT_FALSE(AtomicFile::IsTemporaryName(name));
  ScratchDirectory::WriteFile(scratch.Path() / name, "being written");
  EXPECT_TRUE(AtomicFile::RemoveLeftovers(scratch.Path()).empty());
  EXPECT_TRUE(fs::exists(scratch.Path() / name));
}

}  // namespace
