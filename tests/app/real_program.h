// Runs the real program of the build tree from a test, through the shell, and collects what
// it prints and its exit status.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files/scratch_directory.h"

namespace real_program {

inline std::filesystem::path Program() {
  const char* binary = std::getenv("PD_BINARY_DIR");
  return std::filesystem::path(binary ? binary : ".") / "bin" / "protein-diary";
}

// The text as one word of a shell command line.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs a shell command line, collecting its standard output and error in `scratch`.
inline Outcome Shell(const std::string& command, const std::filesystem::path& scratch) {
  const std::filesystem::path out = scratch / "out.txt";
  const std::filesystem::path err = scratch / "err.txt";
  const int raw = std::system((command + " >" + Quote(out) + " 2>" + Quote(err)).c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = ScratchDirectory::ReadFile(out);
  outcome.err = ScratchDirectory::ReadFile(err);
  return outcome;
}

// The program with these arguments (a shell command line's words, quoted by the caller).
inline Outcome Diary(const std::string& arguments, const std::filesystem::path& scratch) {
  return Shell(Quote(Program()) + " " + arguments, scratch);
}

// Runs `command` (a shell command line) while an app holds the data directory `data`: the app
// reads its script from a FIFO and answers its first line once it holds the directory (the
// answers file may not exist yet when first looked at, hence grep -s), and is
// told to quit after the command. The outcome is the command's.
inline Outcome WhileAppRuns(const std::filesystem::path& data, const std::string& command,
                            const std::filesystem::path& scratch) {
  const std::filesystem::path fifo = scratch / "app-script";
  const std::filesystem::path answers = scratch / "app-answers.txt";
  std::filesystem::remove(fifo);
  std::filesystem::remove(answers);
  if (::mkfifo(fifo.c_str(), 0600) != 0) {
    return {};
  }
  // An app that ends before it answers (it could not take the directory) ends the wait too.
  return Shell("(" + Quote(Program()) + " play --data-dir " + Quote(data) + " - <" + Quote(fifo) +
                   " >" + Quote(answers) + " & app=$!; exec 3>" + Quote(fifo) +
                   "; echo 'pref Count' >&3; until grep -qs Count= " + Quote(answers) +
                   "; do kill -0 $app 2>/dev/null || break; sleep 0.05; done; " + command +
                   "; status=$?; echo quit >&3; exec 3>&-; wait; exit $status)",
               scratch);
}

// A command that must refuse: its arguments, its exit status and a part of its one error line.
struct Refusal {
  const char* name;
  std::string arguments;
  int status;
  std::string error;
};

inline void ExpectRefused(const Outcome& outcome, const Refusal& refusal) {
  EXPECT_EQ(outcome.status, refusal.status);
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find(refusal.error), std::string::npos) << outcome.err;
  if (refusal.status == 1) {
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
  }
}

// A file of `size` bytes that takes no room on the disk.
inline void MakeSparseFile(const std::filesystem::path& path, std::uintmax_t size) {
  ScratchDirectory::WriteFile(path, "");
  std::filesystem::resize_file(path, size);
}

}  // namespace real_program
