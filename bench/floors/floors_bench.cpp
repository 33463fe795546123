// The floor under the app's memory for a long day: the bytes of its line texts, the least any
// program that holds the lines keeps. The floors of the start and of a commit are timed where
// the app's own figures are (bench_process, bench_prefs).
#include <benchmark/benchmark.h>

#include <cstddef>

#include "long_day.h"

namespace {

void BM_FloorLineTexts(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = static_cast<std::size_t>(state.range(0)) * kLongDayLine.size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FloorLineTexts)->Arg(100000)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
