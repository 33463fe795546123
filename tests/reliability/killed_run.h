// Runs the program on a play script and kills it with SIGKILL after a given delay (unless it
// ends first), collecting what it printed until then. The delay starts once the program has
// printed a line beginning with `startMark` (at once when empty), so a slow machine still
// gets the kills into the middle of the work.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

struct KilledRun {
  std::vector<std::string> lines;  // standard output, complete lines only
  bool exitedByItself = false;
  int exitStatus = -1;
};

KilledRun RunAndKill(const std::filesystem::path& program, const std::filesystem::path& dataDir,
                     const std::filesystem::path& script, std::chrono::microseconds delay,
                     const std::string& startMark = "");
