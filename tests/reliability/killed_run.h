// Runs the program on a play script and kills it with SIGKILL after a given delay (unless it
// ends first), collecting what it printed until then. The delay starts once the program has
// printed a line beginning with `startMark` (at once when empty), so a slow machine still
// gets the kills into the middle of the work.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

struct KilledRun {
  // How many of the lines start with `mark`: the ticks the run reported before it died.
  std::size_t CountLinesStartingWith(const std::string& mark) const;

  std::vector<std::string> lines;  // standard output, complete lines only
  bool exitedByItself = false;
  int exitStatus = -1;
};

KilledRun RunAndKill(const std::filesystem::path& program, const std::filesystem::path& dataDir,
                     const std::filesystem::path& script, std::chrono::microseconds delay,
                     const std::string& startMark = "");

// Whether `restored` is one of `states` from `first` on: a killed run leaves the state of a
// completed tick at or after the last one it reported.
template <class State>
bool IsStateFrom(const std::vector<State>& states, std::size_t first, const State& restored) {
  for (std::size_t k = first; k < states.size(); ++k) {
    if (states[k] == restored) {
      return true;
    }
  }
  return false;
}

// The program under test, in the build tree the test runs in.
std::filesystem::path ProgramUnderTest();
// The seed of a kill test's random moments: PD_CRASH_SEED, else a fixed one, so a failure
// can be run again as it was.
unsigned CrashSeed();
// A fresh folder for one kill test, named after it and this process.
std::filesystem::path CrashFolder(const std::string& name);
