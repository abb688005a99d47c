#pragma once

#include <QString>
#include <cstdint>

#include "analysis/tolerance_analysis.h"

namespace tarvo {

// What a tolerance analysis of the design found, as the design sheet prints it: the
// settings it ran with, how many trials met the mask, the yield with its 95 % interval, and
// what the designer does next as the tolerance window says it.
struct ToleranceSummary {
    ToleranceSettings settings;
    std::int64_t passed = 0;
    double yield = 0;  // passed / trials, 0 to 1
    double yieldLow95 = 0;
    double yieldHigh95 = 0;
    QString advice;    // advicesentence of the run
};

// The summary of a finished run.
ToleranceSummary tolerancesummary(const ToleranceResult& result);

}  // namespace tarvo
