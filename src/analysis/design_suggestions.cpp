#include "analysis/design_suggestions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "analysis/bracketed_search.h"
#include "synthesis/denormalise.h"
#include "synthesis/prototype_loss.h"
#include "synthesis/synthesis_error.h"
#include "text/number_text.h"

namespace tarvo {
namespace {


// The margin is found to this in dB: far below the 0.001 dB the mask measures to.
constexpr double kMarginToleranceDb = 1e-12;
// The search for the margin stays this far below the passband's limit, where the ripple or
// the loss at the passband edge would reach 0.
constexpr double kHighestMarginPart = 1 - 1e-9;

constexpr Family kFamilies[] = {Family::Butterworth, Family::Chebyshev, Family::Bessel, Family::Legendre,
                                Family::Elliptic};

// The mask as the prototype sees it: the transformation that puts the passband edge(s) at
// prototype frequency 1, the harder stopband edge's prototype frequency, and the levels.
struct PrototypeMask {
    BandRequest passband;        // its 3 dB points are the mask's passband edges
    long double stopFrequency;   // the lower of the stopband edges' prototype frequencies, above 1
    long double passLimitDb;     // the passband loss allowed, the return-loss limit included
    long double stopDb;          // the attenuation required
};

// The largest loss a lossless ladder may have where its return loss must be at least rl:
// −10·log10(1 − 10^(−rl/10)).
long double lossallowedbyreturnloss(long double returnLossDb) {
    return -kDecibelsPerNeper * std::log(-std::expm1(-returnLossDb * kLn10Over10));
}

PrototypeMask prototypemask(const SuggestionQuestion& question) {
    const RequirementMask& mask = question.mask;
    checkmask(mask, question.band);
    PrototypeMask result{};
    result.passband.band = question.band;
    if (twosided(question.band)) {
        result.passband.edges = {mask.passEdgeMhz, mask.passUpperMhz};
        result.stopFrequency = std::min(prototypefrequency(result.passband, mask.stopEdgeMhz),
                                        prototypefrequency(result.passband, mask.stopUpperMhz));
    } else {
        result.passband.cutoffMhz = mask.passEdgeMhz;
        result.stopFrequency = prototypefrequency(result.passband, mask.stopEdgeMhz);
    }
    result.stopDb = mask.stopAttenuationMinDb;
    result.passLimitDb = mask.passLossMaxDb;
    if (!(mask.passLossMaxDb >= kLeastPlacedPassLossDb)) {
        throw AnalysisError("The largest passband loss must be at least " + formatgeneral(kLeastPlacedPassLossDb) +
                            " dB for a design to the requirement: its cutoff is placed by what the passband edge may lose");
    }
    if (mask.returnLossMinDb) {
        const long double allowed = lossallowedbyreturnloss(*mask.returnLossMinDb);
        if (!(allowed >= kLeastPlacedPassLossDb)) {
            throw AnalysisError("A return loss of at least " + formatgeneral(*mask.returnLossMinDb) +
                                " dB allows a passband loss of only " + formatgeneral(static_cast<double>(allowed)) +
                                " dB; a design to the requirement needs at least " +
                                formatgeneral(kLeastPlacedPassLossDb) + " dB");
        }
        result.passLimitDb = std::min(result.passLimitDb, allowed);
    }
    return result;
}

// One family at one order as a function of the margin m in dB that both bands are given:
// whether the design with margin m still meets the stopband (monotonic in m: a larger margin
// asks more), and the design itself. The margin is a double, found to kMarginToleranceDb; the
// levels, frequencies and losses it gives are computed in extended precision from it.
class Placement {
public:
    Placement(const PrototypeMask& mask, Family family, int order) : mask_(mask), family_(family), order_(order) {
        checkorder({family, order, 0, 0});
        if (family == Family::Elliptic && mask.stopDb > kLargestStopbandDb) {
            throw SynthesisError("The stopband attenuation of an Elliptic filter must be at most 200 dB",
                                 DesignEntry::StopbandAttenuation);
        }
        if (family != Family::Chebyshev && family != Family::Elliptic) loss_.emplace(PrototypeRequest{family, order, 0, 0});
    }

    // The largest margin the order allows, or nothing when it cannot meet the mask even with
    // a margin of 0. The excess (what the stopband has beyond the margin) falls as the margin
    // grows, so its zero is found by Brent's method between 0 and nearly the passband limit.
    std::optional<double> largestmargin() const {
        const double atZero = excess(0);
        if (!(atZero >= 0)) return std::nullopt;
        const double highest = static_cast<double>(mask_.passLimitDb) * kHighestMarginPart;
        const double atHighest = excess(highest);
        if (atHighest >= 0) return highest;
        return findrootbracketed([this](double m) { return excess(m); }, {0, atZero}, {highest, atHighest}, 0,
                                 kMarginToleranceDb);
    }

    // The prototype the margin asks for, with its passband edge in units of its 3 dB point.
    PrototypeRequest prototype(double marginDb) const {
        switch (family_) {
            case Family::Chebyshev: return {family_, order_, rippledb(marginDb), 0};
            case Family::Elliptic: return {family_, order_, rippledb(marginDb), ellipticstopdb(marginDb)};
            default: return {family_, order_, 0, 0};
        }
    }

    // The prototype frequency that lands on the passband edge.
    long double passedge(double marginDb) const {
        switch (family_) {
            case Family::Chebyshev: return ClosedFormLoss(prototype(marginDb)).passedge();
            case Family::Elliptic: return lowpassprototype(prototype(marginDb)).passEdge;
            default: return loss_->frequencyat(mask_.passLimitDb - marginDb);
        }
    }

private:
    long double rippledb(double marginDb) const { return std::min(mask_.passLimitDb - marginDb, kLargestRippleDb); }

    long double ellipticstopdb(double marginDb) const {
        return std::min(std::max(mask_.stopDb, static_cast<long double>(kEllipticLeastStopbandDb)) + marginDb,
                        kLargestStopbandDb);
    }

    // Monotonic in the margin, 0 where the design with this margin just meets the stopband:
    // the attenuation at the stopband edge less the mask's and the margin, in dB; for an
    // elliptic design, whose attenuation over the whole stopband is A once its stopband edge
    // lies below the mask's, how far below in ln frequency.
    double excess(double marginDb) const {
        switch (family_) {
            case Family::Elliptic:
                return static_cast<double>(std::log(mask_.stopFrequency) -
                                           std::log(ellipticselectivity(prototype(marginDb))));
            case Family::Chebyshev: {
                const ClosedFormLoss loss(prototype(marginDb));
                return static_cast<double>(loss.db(mask_.stopFrequency * loss.passedge()) - mask_.stopDb - marginDb);
            }
            default:
                return static_cast<double>(loss_->db(mask_.stopFrequency * passedge(marginDb)) - mask_.stopDb -
                                           marginDb);
        }
    }

    PrototypeMask mask_;
    Family family_;
    int order_;
    std::optional<ClosedFormLoss> loss_;  // the families without ripple, whose response the margin leaves as it is
};

FilterRequest requestfor(const SuggestionQuestion& question, const PrototypeMask& mask, const Placement& placement,
                         double marginDb) {
    FilterRequest request;
    request.prototype = placement.prototype(marginDb);
    // The 3 dB points are where the passband's transformation takes prototype frequency
    // 1/passedge: the passband edge then lands on prototype frequency passedge.
    const std::vector<long double> threeDb = bandfrequencies(mask.passband, 1 / placement.passedge(marginDb));
    BandRequest& band = request.ladder.band;
    band.band = question.band;
    if (twosided(question.band)) {
        band.edges = {static_cast<double>(threeDb.front()), static_cast<double>(threeDb.back())};
    } else {
        band.cutoffMhz = static_cast<double>(threeDb.front());
    }
    request.ladder.loadOhms = question.loadOhms;
    request.ladder.shuntFirst = question.shuntFirst;
    if (question.inductorQ) request.ladder.inductorQ = *question.inductorQ;
    return request;
}

// A family's row, or why it has none.
struct FamilyAnswer {
    std::optional<DesignSuggestion> row;
    std::string why;
};

// The ladder a row is measured on: as built with the parts model, its values absorbed when
// the model asks; a design whose branch cannot absorb is measured as bought, unabsorbed.
Ladder asbuilt(const Ladder& ideal, const std::optional<PartsModel>& parts) {
    try {
        return builtladder(ideal, parts);
    } catch (const SynthesisError&) {
        return builtladder(ideal, PartsModel{parts->parasitics, false});
    }
}

// The row of a family: its least order that meets the mask by the closed forms and that the
// synthesis designs, measured with its losses; else why there is none.
FamilyAnswer suggestion(const SuggestionQuestion& question, const PrototypeMask& mask, Family family) {
    const OrderRange range = orderrange(family);
    const int largest = std::min(range.largest, kLargestTabledOrder);
    std::optional<std::string> refusal;  // the first: at the order the closed forms chose
    for (int order = range.smallest; order <= largest; ++order) {
        std::optional<Placement> placement;
        try {
            placement.emplace(mask, family, order);
        } catch (const SynthesisError& error) {
            return {std::nullopt, error.message()};  // the mask asks what no order of the family is designed for
        }
        const std::optional<double> margin = placement->largestmargin();
        if (!margin) continue;
        std::optional<FilterDesign> design;
        try {
            design = synthesizefilter(requestfor(question, mask, *placement, *margin));
        } catch (const Error& error) {
            if (!refusal) refusal = error.message();  // refused at this order (no band form, a negative part, ...)
            continue;
        }
        DesignSuggestion row;
        row.request = design->request;
        for (const ComponentPlace& place : components(design->ladder)) {
            ++(place.part == PartKind::Capacitor ? row.capacitors : row.inductors);
        }
        row.figures = measuremask(asbuilt(design->ladder, question.parts), question.mask);
        row.verdict = judgemask(row.figures, question.mask);
        return {std::move(row), ""};
    }
    return {std::nullopt, refusal.value_or("No order up to " + std::to_string(largest) + " meets the mask")};
}

}  // namespace

FilterRequest placeddesign(const SuggestionQuestion& question, Family family, int order) {
    checkterminations(question.loadOhms, question.inductorQ);  // refused before any family is tried
    const PrototypeMask mask = prototypemask(question);
    const Placement placement(mask, family, order);
    return requestfor(question, mask, placement, placement.largestmargin().value_or(0));
}

SuggestionTable suggestdesigns(const SuggestionQuestion& question) {
    checkterminations(question.loadOhms, question.inductorQ);  // refused before any family is tried
    const PrototypeMask mask = prototypemask(question);
    SuggestionTable table;
    for (Family family : kFamilies) {
        FamilyAnswer answer = suggestion(question, mask, family);
        if (answer.row) {
            table.rows.push_back(std::move(*answer.row));
        } else {
            table.unreachable.push_back(family);
            table.unreachableWhy.push_back(std::move(answer.why));
        }
    }
    // Stable: rows already stand in the families' order, which breaks the last tie.
    std::stable_sort(table.rows.begin(), table.rows.end(), [](const DesignSuggestion& a, const DesignSuggestion& b) {
        if (a.parts() != b.parts()) return a.parts() < b.parts();
        return a.inductors < b.inductors;
    });
    return table;
}

}  // namespace tarvo
