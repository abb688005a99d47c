// 1,000,000 trials of the 7-element 0.1 dB Chebyshev of tolerance_benchmark.cpp, on every
// core: some seconds a run, so it has an executable of its own that nothing runs unasked.
#include <benchmark/benchmark.h>

#include "analysis/frequency_sweep.h"
#include "analysis/tolerance_analysis.h"
#include "tolerance_designs.h"

namespace tarvo {
namespace {

void BM_Tolerance1MTrials7Elements(benchmark::State& state) {
    const Ladder ladder = bench::chebyshevladder(7);
    const RequirementMask mask = *defaultmask(ladder);
    ToleranceSettings settings;
    settings.trials = 1000000;
    const SweepSpan span = defaultspan(ladder);
    for (auto _ : state) {
        ToleranceResult result = runtolerance(ladder, mask, settings, span);
        benchmark::DoNotOptimize(result.yield);
    }
}

BENCHMARK(BM_Tolerance1MTrials7Elements)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace tarvo
