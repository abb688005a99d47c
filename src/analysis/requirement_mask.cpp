#include "analysis/requirement_mask.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "analysis/angular_frequency.h"
#include "analysis/bracketed_search.h"
#include "analysis/ladder_response.h"
#include "analysis/mask_rules.h"

namespace tarvo {
namespace {

// How the extremes are found (see measuremask). The walk's step keeps the phase of S21
// from turning more than kPhaseStepRadians between samples, read from the group delay:
// dφ/df = 2π·τ, which is 2π·10^-3 rad per MHz for each ns of delay. Each ripple of the
// loss, peak to peak, turns the phase by about π (an N-element ladder turns it by N·π/2
// in all, most of it across a Chebyshev passband, which holds about N/2 ripples), so this
// puts some 16 samples on each ripple wherever the ripples crowd, whatever the values.
constexpr double kPhaseStepRadians = 3.141592653589793238 / 16;
constexpr int kLeastSteps = 64;  // however flat the phase, at most 1/64 of the band apart
// Where an extreme is refined to, in frequency: at a maximum the error in dB is second
// order in this, far below 0.001 dB. The 3 dB crossing is found to the same tolerance.
constexpr double kRelativeFrequencyTolerance = 1e-11;

struct Sample {
    double frequencyMhz;
    double lossDb;  // −S21 in dB
    double s11Db;
    double delayNs;
};

Sample sampleat(const LadderResponse& response, double frequencyMhz) {
    const ResponsePoint point = response.at(frequencyMhz);
    return {frequencyMhz, -point.s21Db, std::max(point.s11Db, kLowestS11Db), point.groupDelayNs};
}

// Samples the response from `from` to `to` (either way round; both ends exactly), handing
// each sample to `visit` in order until it returns false. A step that would turn the phase
// more than kPhaseStepRadians at its start is shortened; one that turns it more than twice
// that at its end is halved and taken again.
void walkband(const LadderResponse& response, double from, double to,
              const std::function<bool(const Sample&)>& visit) {
    Sample current = sampleat(response, from);
    if (!visit(current)) return;
    const double span = std::fabs(to - from);
    const double direction = to > from ? 1 : -1;
    const double longestStep = span / kLeastSteps;
    const double shortestStep = span * kRelativeFrequencyTolerance;
    while (current.frequencyMhz != to) {
        double step = longestStep;
        const double phaseRate = kRadiansPerNanosecondPerMhzInDouble * std::fabs(current.delayNs);
        if (phaseRate * step > kPhaseStepRadians) step = kPhaseStepRadians / phaseRate;
        step = std::max(step, shortestStep);
        Sample next{};
        for (;;) {
            double frequencyMhz = current.frequencyMhz + direction * step;
            if (direction * (frequencyMhz - to) >= 0) frequencyMhz = to;
            next = sampleat(response, frequencyMhz);
            const double taken = std::fabs(frequencyMhz - current.frequencyMhz);
            if (kRadiansPerNanosecondPerMhzInDouble * std::fabs(next.delayNs) * taken <= 2 * kPhaseStepRadians ||
                taken <= shortestStep) {
                break;
            }
            step = taken / 2;
        }
        current = next;
        if (!visit(current)) return;
    }
}

// The largest value of `key` over the band that `samples` cover in ascending frequency.
// Every sample at least as high as its neighbours (the ends included) may hide a higher
// peak between them, and is refined there, highest first, unless it cannot matter: near
// a smooth peak sampled at h, the peak is at most a quarter of the drop to the lower
// neighbour above the best sample (a parabola k·x² with the peak within h/2 of a sample
// rises at most k·h²/4 and drops at least k·h² to the next), so a candidate whose value
// plus that whole drop stays below the best found is passed over. This leaves out the
// flat stretches where rounding alone makes local maxima.
double largestvalue(const LadderResponse& response, const std::vector<Sample>& samples,
                    double (*key)(const Sample&), double absoluteToleranceMhz) {
    const auto value = [&](double frequencyMhz) { return key(sampleat(response, frequencyMhz)); };
    const std::size_t count = samples.size();
    struct Candidate {
        std::size_t index;
        double value;
        double reachDb;  // how far above the sample its peak could be
    };
    std::vector<Candidate> candidates;
    double largest = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < count; ++i) {
        const double here = key(samples[i]);
        largest = std::max(largest, here);
        const double left = i == 0 ? here : key(samples[i - 1]);
        const double right = i + 1 == count ? here : key(samples[i + 1]);
        if (count < 2 || here < left || here < right) continue;
        // An end has one neighbour, and its peak may lie beyond the reach of a parabola.
        const bool end = i == 0 || i + 1 == count;
        candidates.push_back({i, here, end ? std::numeric_limits<double>::infinity() : here - std::min(left, right)});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.value > b.value; });
    for (const Candidate& candidate : candidates) {
        if (candidate.value + candidate.reachDb < largest) continue;
        const std::size_t i = candidate.index;
        const double low = samples[i == 0 ? 0 : i - 1].frequencyMhz;
        const double high = samples[i + 1 == count ? i : i + 1].frequencyMhz;
        const SearchPoint peak = maximisebracketed(value, low, {samples[i].frequencyMhz, candidate.value}, high,
                                                   kRelativeFrequencyTolerance, absoluteToleranceMhz);
        largest = std::max(largest, peak.value);
    }
    return largest;
}

double lossof(const Sample& sample) {
    return sample.lossDb;
}

double s11of(const Sample& sample) {
    return sample.s11Db;
}

double negativelossof(const Sample& sample) {
    return -sample.lossDb;
}

// The samples of a band, walked from its low end to its high end.
std::vector<Sample> walkedsamples(const LadderResponse& response, const Band& band) {
    std::vector<Sample> samples;
    walkband(response, band.lowMhz, band.highMhz, [&](const Sample& sample) {
        samples.push_back(sample);
        return true;
    });
    return samples;
}

// The first frequency, going from the passband edge towards the stopband edge, at which
// the loss reaches 10·log10(2) dB; nothing when it is above that at the passband edge or
// below it at the stopband edge. An edge whose loss is within kEdgeToleranceDb of 3 dB
// is the crossing itself: a Butterworth's own mask puts its passband edge on the 3 dB
// cutoff, where the rounding of the response would otherwise decide. The walk stops at
// the first sample at or above 3 dB, or at a local maximum whose refined peak reaches
// 3 dB (a ripple that rises above 3 dB between two samples); the crossing before it is
// then found by the root finder.
std::optional<double> threedbcrossing(const LadderResponse& response, const MaskTransition& transition,
                                      double absoluteToleranceMhz) {
    const Sample atPassEdge = sampleat(response, transition.passEdgeMhz);
    const Sample atStopEdge = sampleat(response, transition.stopEdgeMhz);
    if (atPassEdge.lossDb > kThreeDb + kEdgeToleranceDb) return std::nullopt;
    if (atStopEdge.lossDb < kThreeDb - kEdgeToleranceDb) return std::nullopt;
    if (atPassEdge.lossDb >= kThreeDb - kEdgeToleranceDb) return transition.passEdgeMhz;

    const auto excess = [&](double frequencyMhz) { return sampleat(response, frequencyMhz).lossDb - kThreeDb; };
    const auto loss = [&](double frequencyMhz) { return sampleat(response, frequencyMhz).lossDb; };
    std::optional<Sample> older;
    std::optional<Sample> previous;
    std::optional<double> crossing;
    walkband(response, transition.passEdgeMhz, transition.stopEdgeMhz, [&](const Sample& sample) {
        if (previous && sample.lossDb >= kThreeDb) {
            crossing = findrootbracketed(excess, {previous->frequencyMhz, previous->lossDb - kThreeDb},
                                         {sample.frequencyMhz, sample.lossDb - kThreeDb},
                                         kRelativeFrequencyTolerance, absoluteToleranceMhz);
            return false;
        }
        // A local maximum below 3 dB whose peak could reach 3 dB (by the reach of
        // largestvalue; a maximum at the passband edge always) is refined.
        if (previous && previous->lossDb >= sample.lossDb && (!older || previous->lossDb >= older->lossDb) &&
            (!older || 2 * previous->lossDb - std::min(older->lossDb, sample.lossDb) >= kThreeDb)) {
            const Sample& outer = older ? *older : *previous;
            const SearchPoint peak = maximisebracketed(
                loss, std::min(outer.frequencyMhz, sample.frequencyMhz), {previous->frequencyMhz, previous->lossDb},
                std::max(outer.frequencyMhz, sample.frequencyMhz), kRelativeFrequencyTolerance,
                absoluteToleranceMhz);
            if (peak.value >= kThreeDb) {
                crossing = findrootbracketed(excess, {outer.frequencyMhz, outer.lossDb - kThreeDb},
                                             {peak.x, peak.value - kThreeDb}, kRelativeFrequencyTolerance,
                                             absoluteToleranceMhz);
                return false;
            }
        }
        older = previous;
        previous = sample;
        return true;
    });
    // No sample reached 3 dB: the stopband edge is within kEdgeToleranceDb below it.
    return crossing ? crossing : transition.stopEdgeMhz;
}

void requirefinite(double value, const char* figure) {
    if (!std::isfinite(value)) throw AnalysisError(std::string("The ") + figure + " must be a number");
}

void requireedge(double edgeMhz, const char* edge) {
    requirefinite(edgeMhz, edge);
    if (edgeMhz <= 0) throw AnalysisError(std::string("The ") + edge + " must be above 0 MHz");
}

void requirelevel(double levelDb, const char* figure) {
    requirefinite(levelDb, figure);
    if (levelDb < 0) throw AnalysisError(std::string("The ") + figure + " must not be negative");
}

void requireelements(const Ladder& ladder) {
    if (ladder.branches.empty()) throw AnalysisError("The design has no elements to measure");
}

}  // namespace

Band passband(const Ladder& ladder, double passEdgeMhz) {
    return passband(ladder.band, passEdgeMhz);
}

void checkmask(const RequirementMask& mask, BandType band) {
    requireedge(mask.passEdgeMhz, "passband edge");
    requirelevel(mask.passLossMaxDb, "largest passband loss");
    requireedge(mask.stopEdgeMhz, "stopband edge");
    requirelevel(mask.stopAttenuationMinDb, "smallest stopband attenuation");
    if (mask.returnLossMinDb) requirelevel(*mask.returnLossMinDb, "smallest return loss");
    if (twosided(band)) {
        requireedge(mask.passUpperMhz, "upper passband edge");
        requireedge(mask.stopUpperMhz, "upper stopband edge");
    }
    if (const std::optional<std::string> message = edgeordermessage(band, mask)) throw AnalysisError(*message);
}

// The passband is walked by the phase of S21 (walkband), so that the samples crowd where
// the ripples crowd, towards the passband edge; every sample at least as high as its
// neighbours (the ends included) is then refined between them by Brent's maximiser, for
// the loss and for S11 alike. The 3 dB crossing is bracketed the same way and found by
// Brent's root finder. The response itself is the extended-precision chain; the
// frequencies and the figures are doubles, far finer than 0.001 dB and 1e-6.
MaskFigures measuremask(const Ladder& ladder, const RequirementMask& mask) {
    requireelements(ladder);
    checkmask(mask, ladder.band);
    const LadderResponse response(ladder);
    const MaskRegions regions = maskregions(ladder, mask);
    const double absoluteToleranceMhz = kRelativeFrequencyTolerance * mask.passEdgeMhz;

    MaskFigures figures;
    figures.passbandLossDb = -std::numeric_limits<double>::infinity();
    double largestS11Db = -std::numeric_limits<double>::infinity();
    for (const Band& band : regions.passbands) {
        const std::vector<Sample> samples = walkedsamples(response, band);
        figures.passbandLossDb = std::max(figures.passbandLossDb, largestvalue(response, samples, lossof, absoluteToleranceMhz));
        largestS11Db = std::max(largestS11Db, largestvalue(response, samples, s11of, absoluteToleranceMhz));
    }
    figures.returnLossMinDb = -largestS11Db;
    double leastAttenuationDb = std::numeric_limits<double>::infinity();
    for (const Band& band : regions.stopbands) {
        const std::vector<Sample> samples = walkedsamples(response, band);
        leastAttenuationDb =
            std::min(leastAttenuationDb, -largestvalue(response, samples, negativelossof, absoluteToleranceMhz));
    }
    figures.stopbandAttenuationDb = leastAttenuationDb;
    figures.cutoff3dbMhz = threedbcrossing(response, regions.transitions.front(), absoluteToleranceMhz);
    if (regions.transitions.size() > 1) {
        figures.upperCutoff3dbMhz = threedbcrossing(response, regions.transitions.back(), absoluteToleranceMhz);
    }
    return figures;
}

std::optional<RequirementMask> defaultmask(const Ladder& ideal, const MaskEntries& given) {
    if (ideal.branches.empty()) return std::nullopt;
    RequirementMask mask;
    const MaskEdges edges = defaultedges(ideal);
    mask.passEdgeMhz = given.passEdgeMhz.value_or(edges.passEdgeMhz);
    mask.stopEdgeMhz = given.stopEdgeMhz.value_or(edges.stopEdgeMhz);
    if (twosided(ideal.band)) {
        mask.passUpperMhz = given.passUpperMhz.value_or(edges.passUpperMhz);
        mask.stopUpperMhz = given.stopUpperMhz.value_or(edges.stopUpperMhz);
    }
    mask.passLossMaxDb = given.passLossMaxDb.value_or(0);
    mask.stopAttenuationMinDb = given.stopAttenuationMinDb.value_or(0);
    mask.returnLossMinDb = given.returnLossMinDb;
    checkmask(mask, ideal.band);  // the entries, before anything is measured with them

    if (!given.passLossMaxDb || !given.stopAttenuationMinDb) {
        const MaskFigures own = measuremask(ideal, mask);
        if (!given.passLossMaxDb) mask.passLossMaxDb = own.passbandLossDb + kDefaultPassLossAllowanceDb;
        // Never below 0: a stopband edge given close to the passband may see less than 3 dB.
        if (!given.stopAttenuationMinDb) {
            mask.stopAttenuationMinDb = std::max(0.0, own.stopbandAttenuationDb - kDefaultStopAttenuationAllowanceDb);
        }
    }
    return mask;
}

MaskVerdict judgemask(const MaskFigures& figures, const RequirementMask& mask) {
    const auto verdict = [](double marginDb) { return FigureVerdict{marginDb >= 0, marginDb}; };
    MaskVerdict result;
    result.passbandLoss = verdict(mask.passLossMaxDb - figures.passbandLossDb);
    result.stopbandAttenuation = verdict(figures.stopbandAttenuationDb - mask.stopAttenuationMinDb);
    if (mask.returnLossMinDb) result.returnLoss = verdict(figures.returnLossMinDb - *mask.returnLossMinDb);
    result.pass = result.passbandLoss.pass && result.stopbandAttenuation.pass &&
                  (!result.returnLoss || result.returnLoss->pass);
    return result;
}

}  // namespace tarvo
