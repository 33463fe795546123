// Cost of showing and reading numbers with a kept LocaleNumbers, against building one per
// call (what caching the ICU formatters saves). Compare the ratios, not the absolute times.
#include <benchmark/benchmark.h>

#include "platform/numbers/locale_numbers.h"

namespace {

void BM_Format(benchmark::State& state) {
  const LocaleNumbers numbers("de");
  float value = 40.5f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(numbers.Format(value));
    value += 0.37f;
  }
}
BENCHMARK(BM_Format);

void BM_FormatN(benchmark::State& state) {
  const LocaleNumbers numbers("de");
  float value = 40.5f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(numbers.FormatN(value));
    value += 0.37f;
  }
}
BENCHMARK(BM_FormatN);

void BM_TryParse(benchmark::State& state) {
  const LocaleNumbers numbers("de");
  float out = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(numbers.TryParse("1.234,5", out));
  }
}
BENCHMARK(BM_TryParse);

void BM_FormatWithFreshInstance(benchmark::State& state) {
  float value = 40.5f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(LocaleNumbers("de").Format(value));
    value += 0.37f;
  }
}
BENCHMARK(BM_FormatWithFreshInstance);

}  // namespace

BENCHMARK_MAIN();
