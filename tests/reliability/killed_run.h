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

// The program under test, in the build tree the test runs in.
std::filesystem::path ProgramUnderTest();
// The seed of a kill test's random moments: PD_CRASH_SEED, else a fixed one, so a failure
// can be run again as it was.
unsigned CrashSeed();
// A fresh folder for one kill test, named after it and this process.
std::filesystem::path CrashFolder(const std::string& name);
