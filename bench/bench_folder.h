// A fresh scratch folder for one benchmark, holding its store file; removed afterwards.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class BenchFolder {
 public:
  BenchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/pd-bench-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) != nullptr) {
      path_ = name.data();
    }
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
  ~BenchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path File() const { return path_ / "prefs.sqlite3"; }
  bool Ok() const { return !path_.empty(); }
  // Whether the folder was made and `fill` wrote its store for the benchmark's size (its first
  // argument); otherwise the benchmark is skipped, saying so.
  bool Prepare(benchmark::State& state,
               bool (*fill)(const std::filesystem::path& file, int size)) const {
    if (Ok() && fill(File(), static_cast<int>(state.range(0)))) {
      return true;
    }
    state.SkipWithError("cannot prepare the store");
    return false;
  }

 private:
  std::filesystem::path path_;
};
