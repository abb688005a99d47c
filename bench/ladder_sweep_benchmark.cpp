// One 1001-point sweep of a 60-element design, the largest the program designs, over
// the default span: what the response window recomputes after every "Design Filter".
// The target for the low pass is under 0.5 ms. scripts/compare-ngspice times the same
// sweep in ngspice.
#include <benchmark/benchmark.h>

#include <ctime>

#include "calc/design_filter.h"
#include "analysis/frequency_sweep.h"
#include "calc/generate_table.h"
#include "analysis/ladder.h"
#include "calc/memory_window.h"
#include "tolerance_designs.h"

namespace tarvo {
namespace {

// N = 60, 0.1 dB Chebyshev at 10 MHz into 50 ohms, shunt part next to the load, inductor
// Q 250: the window's start-up texts with N = 60, and `tarvo-cli --n 60`.
Ladder sixtyelementladder(bool lowpass) {
    TDesignState state;
    MemoryWindow window;
    window.setfieldtext(Field::Edit1, "60");
    generatetable(state, window);
    state.lowpass = lowpass;
    designfilter(state, window);
    return ladderfromdesign(state, 250.0L);
}

void sweep(benchmark::State& benchmarkState, bool lowpass) {
    const Ladder ladder = sixtyelementladder(lowpass);
    const SweepSpan span = defaultspan(ladder);
    for (auto _ : benchmarkState) {
        auto points = sweepresponse(ladder, span);
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
}

void BM_Sweep1001Points60ElementLowPass(benchmark::State& state) {
    sweep(state, true);
}
void BM_Sweep1001Points60ElementHighPass(benchmark::State& state) {
    sweep(state, false);
}

// A 30-resonator 0.1 dB Chebyshev band pass (60 parts), 95 to 105 MHz, over its default
// span: the target is under 0.5 ms.
void BM_Sweep1001Points30ResonatorBandPass(benchmark::State& state) {
    const Ladder ladder = bench::chebyshevbandpass(30);
    const SweepSpan span = defaultspan(ladder);
    for (auto _ : state) {
        auto points = sweepresponse(ladder, span);
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
}

// The same band pass as built from chip parts with every parasitic (bench::withchipparts):
// the target is under 1 ms. The counter is its time over the ideal sweep's.
void BM_Sweep1001Points30ResonatorBandPassChipParts(benchmark::State& state) {
    const Ladder ideal = bench::chebyshevbandpass(30);
    const Ladder built = bench::withchipparts(ideal);
    const SweepSpan span = defaultspan(built);
    // Processor time, as the benchmark's own CPU column: on a shared machine the wall clock
    // counts the other programs too.
    const auto seconds = [&](const Ladder& ladder) {
        const std::clock_t start = std::clock();
        for (int n = 0; n < 20; ++n) benchmark::DoNotOptimize(sweepresponse(ladder, span).data());
        return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    };
    for (auto _ : state) {
        auto points = sweepresponse(built, span);
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    state.counters["ratio_to_ideal_parts"] = seconds(built) / seconds(ideal);
}

BENCHMARK(BM_Sweep1001Points60ElementLowPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sweep1001Points30ResonatorBandPassChipParts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sweep1001Points30ResonatorBandPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sweep1001Points60ElementHighPass)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvo
