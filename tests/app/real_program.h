// Runs the real program of the build tree from a test, through the shell, and collects what
// it prints and its exit status.
#pragma once

#include <sys/wait.h>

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

}  // namespace real_program
