#include "analysis/frequency_sweep.h"

#include <cmath>
#include <string>

namespace tarvo {

SweepSpan defaultspan(const Ladder& ladder, FrequencyScale scale, int points) {
    const double cutoffMhz = ladder.cutoffMhz;
    if (twosided(ladder.band)) {
        const double bandwidthMhz = ladder.edges.upperMhz - ladder.edges.lowerMhz;
        const double startMhz = ladder.edges.lowerMhz - kBandSpanBandwidths * bandwidthMhz;
        if (scale == FrequencyScale::Linear && startMhz > 0) {
            return {startMhz, ladder.edges.upperMhz + kBandSpanBandwidths * bandwidthMhz, points, scale};
        }
        return {cutoffMhz / 3, 3 * cutoffMhz, points, scale};
    }
    if (ladder.band != BandType::LowPass) return {cutoffMhz / 3, 3 * cutoffMhz, points, scale};
    const double startMhz =
        scale == FrequencyScale::Logarithmic ? cutoffMhz * kLogarithmicLowPassStartFraction : 0;
    return {startMhz, 3 * cutoffMhz, points, scale};
}

void checkspan(const Ladder& ladder, const SweepSpan& span) {
    if (span.points < 2 || span.points > kMaxSweepPoints) {
        throw AnalysisError("The sweep needs from 2 to " + std::to_string(kMaxSweepPoints) +
                            " points");
    }
    if (!std::isfinite(span.startMhz) || !std::isfinite(span.stopMhz) || span.startMhz < 0) {
        throw AnalysisError("The sweep must start at 0 MHz or above");
    }
    if (!(span.startMhz < span.stopMhz)) {
        throw AnalysisError("The sweep must stop above its start");
    }
    if (span.startMhz == 0 && span.scale == FrequencyScale::Logarithmic) {
        throw AnalysisError("A logarithmic sweep must start above 0 MHz");
    }
    if (span.startMhz == 0 && LadderResponse(ladder).blocksdirectcurrent()) {
        throw AnalysisError("A high-pass ladder has no response at 0 MHz");
    }
}

std::vector<double> sweepfrequencies(const SweepSpan& span) {
    std::vector<double> frequencies(static_cast<std::size_t>(span.points));
    const long double last = span.points - 1;
    const long double start = span.startMhz;
    const long double stop = span.stopMhz;
    if (span.scale == FrequencyScale::Linear) {
        for (int k = 0; k < span.points; ++k) {
            frequencies[static_cast<std::size_t>(k)] =
                static_cast<double>(start + (stop - start) * (k / last));
        }
    } else {
        const long double logStart = std::log(start);
        const long double logStop = std::log(stop);
        for (int k = 0; k < span.points; ++k) {
            frequencies[static_cast<std::size_t>(k)] =
                static_cast<double>(std::exp(logStart + (logStop - logStart) * (k / last)));
        }
    }
    frequencies.front() = span.startMhz;
    frequencies.back() = span.stopMhz;
    return frequencies;
}

std::vector<ResponsePoint> sweepresponse(const Ladder& ladder, const SweepSpan& span) {
    checkspan(ladder, span);
    return LadderResponse(ladder).at(sweepfrequencies(span));
}

}  // namespace tarvo
