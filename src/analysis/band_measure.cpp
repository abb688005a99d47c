#include "analysis/band_measure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/bracketed_search.h"
#include "analysis/ladder_response.h"
#include "analysis/mask_rules.h"

namespace tarvo {
namespace {

constexpr double kRelativeTolerance = 1e-12;
// Steps of the walks, as fractions of the designed bandwidth, and how far they go.
constexpr double kEdgeStep = 1.0 / 400;
constexpr double kRippleStep = 1.0 / 4000;
constexpr double kFarthestBandwidths = 5;
// Samples per branch across the band when looking for local extremes: a ripple of an
// N-resonator band is no narrower than about a bandwidth/(2N²).
constexpr int kSamplesPerBranch = 64;

// The loss (dB) of a lossless response at f.
double lossof(const LadderResponse& response, double frequencyMhz) {
    return -response.at(frequencyMhz).s21Db;
}

// From `from` in steps of `step` (either sign) until the loss is on the other side of
// `levelDb` than at `from`, then the crossing itself; nothing when `limit` comes first.
std::optional<double> walktocrossing(const LadderResponse& response, double from, double step, double limit,
                                     double levelDb) {
    const auto excess = [&](double frequencyMhz) { return lossof(response, frequencyMhz) - levelDb; };
    SearchPoint previous{from, excess(from)};
    const bool startsBelow = previous.value < 0;
    for (double f = from + step; step > 0 ? f <= limit : f >= limit; f += step) {
        const SearchPoint sample{f, excess(f)};
        if ((sample.value < 0) != startsBelow) {
            return findrootbracketed(excess, previous, sample, kRelativeTolerance, 0);
        }
        previous = sample;
    }
    return std::nullopt;
}

}  // namespace

BandPassMeasures measurebandpass(const Ladder& ladder, std::optional<double> rippleLevelDb) {
    const LadderResponse response(losslessladder(ladder));
    const double centre = ladder.cutoffMhz;
    const double bandwidth = ladder.edges.upperMhz - ladder.edges.lowerMhz;
    if (!(lossof(response, centre) < kThreeDb)) {
        throw AnalysisError("The band pass loses 3 dB or more at its centre");
    }

    BandPassMeasures measures;
    const double lowest = std::max(centre - kFarthestBandwidths * bandwidth, centre / 1000);
    const std::optional<double> lower = walktocrossing(response, centre, -kEdgeStep * bandwidth, lowest, kThreeDb);
    const std::optional<double> upper =
        walktocrossing(response, centre, kEdgeStep * bandwidth, centre + kFarthestBandwidths * bandwidth, kThreeDb);
    if (!lower || !upper) throw AnalysisError("The band pass has no 3 dB point near its band");
    measures.threeDbEdges = {*lower, *upper};

    // Local extremes of the loss between the 3 dB points, each refined.
    const int samples = kSamplesPerBranch * static_cast<int>(ladder.branches.size() + 1);
    std::vector<SearchPoint> grid;
    for (int k = 0; k <= samples; ++k) {
        const double f = *lower + (*upper - *lower) * k / samples;
        grid.push_back({f, lossof(response, f)});
    }
    std::optional<double> highestPeak;
    std::optional<double> lowestTrough;
    for (std::size_t k = 1; k + 1 < grid.size(); ++k) {
        const bool peak = grid[k].value >= grid[k - 1].value && grid[k].value > grid[k + 1].value;
        const bool trough = grid[k].value <= grid[k - 1].value && grid[k].value < grid[k + 1].value;
        if (!peak && !trough) continue;
        const double sign = peak ? 1 : -1;
        const SearchPoint best = maximisebracketed(
            [&](double f) { return sign * lossof(response, f); }, grid[k - 1].x, {grid[k].x, sign * grid[k].value},
            grid[k + 1].x, kRelativeTolerance, 0);
        if (peak) {
            highestPeak = std::max(highestPeak.value_or(best.value), best.value);
        } else {
            lowestTrough = std::min(lowestTrough.value_or(-best.value), -best.value);
        }
    }
    if (highestPeak) measures.rippleDb = *highestPeak - lowestTrough.value_or(lossof(response, centre));

    if (rippleLevelDb) {
        const std::optional<double> rippleLower =
            walktocrossing(response, *lower, kRippleStep * bandwidth, *upper, *rippleLevelDb);
        const std::optional<double> rippleUpper =
            walktocrossing(response, *upper, -kRippleStep * bandwidth, *lower, *rippleLevelDb);
        if (rippleLower && rippleUpper) measures.rippleEdges = BandEdges{*rippleLower, *rippleUpper};
    }
    if (ladder.inductorQ) measures.centreLossDb = -LadderResponse(ladder).at(centre).s21Db;
    return measures;
}

}  // namespace tarvo
