#include "analysis/tolerance_statistics.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tarvo {
namespace {

constexpr double kWilsonZ = 1.959963984540054;  // the 97.5th percentile of the normal distribution

double powerofkey(double key) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(key));
}

}  // namespace

double percentile(std::vector<double>& values, double p) {
    const double rank = p * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(below), values.end());
    const double low = values[below];
    if (below + 1 >= values.size()) return low;
    const double high = *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(below) + 1, values.end());
    return low + (rank - static_cast<double>(below)) * (high - low);
}

FigureSpread figureSpread(std::vector<double> values) {
    FigureSpread spread;
    spread.count = static_cast<std::int64_t>(values.size());
    if (values.empty()) return spread;
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    spread.min = *lowest;
    spread.max = *highest;
    spread.p5 = percentile(values, 0.05);
    spread.p50 = percentile(values, 0.50);
    spread.p95 = percentile(values, 0.95);
    return spread;
}

double wilsonbound(std::int64_t passed, std::int64_t trials, double sign) {
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(passed) / n;
    const double z2 = kWilsonZ * kWilsonZ;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = kWilsonZ * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    return std::clamp(centre + sign * half, 0.0, 1.0);
}

KeyBins::KeyBins(double lowest, double highest, std::size_t binCount)
    : lowKey(keyof(lowest)),
      binsPerKey(static_cast<double>(binCount) / (static_cast<double>(keyof(highest) - keyof(lowest)) + 1)),
      bins(binCount) {}

double KeyBins::orderstatistic(const std::uint32_t* counts, double rank, double total, double lowest,
                               double highest) const {
    std::size_t bin = 0;
    double below = 0;  // counts in the bins below `bin`
    if (rank < total / 2) {
        while (bin + 1 < bins && below + counts[bin] <= rank) below += counts[bin++];
    } else {
        bin = bins - 1;
        below = total - counts[bin];
        while (bin > 0 && below > rank) below -= counts[--bin];
    }
    const double within = (rank - below + 0.5) / std::max(1.0, static_cast<double>(counts[bin]));
    const double key = static_cast<double>(lowKey) + (static_cast<double>(bin) + within) / binsPerKey;
    return std::clamp(powerofkey(key), lowest, highest);
}

}  // namespace tarvo
