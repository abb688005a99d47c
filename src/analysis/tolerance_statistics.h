#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/tolerance_analysis.h"

namespace tarvo {

// The statistics of a tolerance run: exact percentiles of the figures, the yield's interval
// and the histogram from which the envelope's percentiles come. All in double: the
// figures are wanted to 0.001 dB and the yield to a few digits.

// The value at rank p·(n − 1) of the sorted values, interpolated linearly between its
// neighbours (p in [0, 1]). Reorders `values`; they must not be empty.
double percentile(std::vector<double>& values, double p);

// The count, min, 5th, 50th and 95th percentile and max of `values`; all 0 when empty.
FigureSpread figureSpread(std::vector<double> values);

// The lower (sign −1) or upper (sign +1) end of the 95 % Wilson score interval of
// `passed` in `trials`, clamped to [0, 1].
double wilsonbound(std::int64_t passed, std::int64_t trials, double sign);

// One frequency's histogram of |D|² over [lowest, highest] (both positive), its bins even
// in the bits of the double, which rise with its value nearly as its logarithm.
struct KeyBins {
    std::uint64_t lowKey;
    double binsPerKey;  // bins per unit of key
    std::size_t bins;

    KeyBins(double lowest, double highest, std::size_t binCount);

    // The bin of a power in [lowest, highest]; the last bin for anything above. Inline: the
    // envelope's pass calls it once per trial and frequency.
    std::size_t binof(double power) const {
        // Below 2^63: a positive double's bits leave the sign bit clear, so the signed
        // conversion, a single instruction, serves.
        const auto offset = static_cast<std::int64_t>(keyof(power) - lowKey);
        const double position = static_cast<double>(offset) * binsPerKey;
        return std::min(static_cast<std::size_t>(position), bins - 1);
    }

    // The value of the order statistic `rank` (from 0, ascending) of `total` counts, placed
    // evenly within its bin; the bins are walked from the nearer end.
    double orderstatistic(const std::uint32_t* counts, double rank, double total, double lowest,
                          double highest) const;

    // |D|² keys: the bits of a positive double rise with its value, nearly as its logarithm.
    static std::uint64_t keyof(double power) { return std::bit_cast<std::uint64_t>(power); }
};

}  // namespace tarvo
