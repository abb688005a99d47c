// The peak memory of a tolerance analysis: prints the largest resident set (getrusage
// ru_maxrss) of a run of `trials` trials (default 1,000,000) of the 60-element 0.1 dB
// Chebyshev low pass at 10 MHz, Q 250, 5 % parts, the default mask and the default
// 1001-point envelope, with its wall time. Usage: tarvo_tolerance_memory [trials [elements]]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "analysis/frequency_sweep.h"
#include "analysis/tolerance_analysis.h"
#include "tolerance_designs.h"

int main(int argc, char** argv) {
    using namespace tarvo;
    const long long trials = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const int elements = argc > 2 ? std::atoi(argv[2]) : 60;
    const Ladder ladder = bench::chebyshevladder(elements);
    ToleranceSettings settings;
    settings.trials = trials;
    const auto start = std::chrono::steady_clock::now();
    const ToleranceResult result = runtolerance(ladder, *defaultmask(ladder), settings, defaultspan(ladder));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld trials of the %d-element design: yield %.4f, %.1f s, peak resident %.1f MiB\n", trials, elements,
                result.yield, seconds, static_cast<double>(usage.ru_maxrss) / 1024);
    return 0;
}
