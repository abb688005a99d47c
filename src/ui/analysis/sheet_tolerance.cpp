#include "ui/analysis/sheet_tolerance.h"

#include "ui/analysis/tolerance_summary.h"

namespace tarvo {

ToleranceSummary tolerancesummary(const ToleranceResult& result) {
    return {result.settings, result.passed, result.yield, result.yieldLow95, result.yieldHigh95,
            advicesentence(result)};
}

}  // namespace tarvo
