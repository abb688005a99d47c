// For scripts/compare-ngspice: the default mask of the 7-element 0.1 dB Chebyshev low pass
// (10 MHz, 50 ohms, Q 250), and the median wall time of `runs` tolerance analyses of
// `trials` trials of it (5 % uniform parts, every core, the figures, the advice and the
// 1001-point envelope). Prints, one per line: pass_edge_mhz, pass_loss_max_db,
// stop_edge_mhz, stop_attenuation_min_db, yield, median_ms.
// Usage: tarvo_tolerance_compare [trials [runs]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "analysis/frequency_sweep.h"
#include "analysis/tolerance_analysis.h"
#include "tolerance_designs.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    const long long trials = argc > 1 ? std::atoll(argv[1]) : 1000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const Ladder ladder = bench::chebyshevladder(7);
    const RequirementMask mask = *defaultmask(ladder);
    ToleranceSettings settings;
    settings.trials = trials;
    std::vector<double> milliseconds;
    double yield = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        yield = runtolerance(ladder, mask, settings, defaultspan(ladder)).yield;
        milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("pass_edge_mhz %.17g\npass_loss_max_db %.17g\nstop_edge_mhz %.17g\nstop_attenuation_min_db %.17g\n",
                mask.passEdgeMhz, mask.passLossMaxDb, mask.stopEdgeMhz, mask.stopAttenuationMinDb);
    std::printf("yield %.4f\nmedian_ms %.3f\n", yield, milliseconds[milliseconds.size() / 2]);
    return 0;
}
