#include "analysis/order_estimate.h"

#include <cmath>
#include <limits>

#include "synthesis/prototype_loss.h"

namespace tarvo {
namespace {

using extended = long double;

// The families outside the main window's table have no closed form here.
bool readfromprototype(const OrderQuestion& question) {
    return question.family && !familyTraits(*question.family).mainWindowTable;
}

// The loss of the family's N-th prototype at prototype frequency x, in dB; an elliptic one's
// least from x on.
extended prototypeattenuationdb(int elementCount, const OrderQuestion& question, extended x) {
    PrototypeRequest request;
    request.family = *question.family;
    request.order = elementCount;
    request.rippleDb = question.rippleDb;
    request.stopbandDb = question.stopbandDb;
    const LowPassPrototype prototype = lowpassprototype(request);
    const extended loss = -kDecibelsPerNeper * std::log(prototype.approximation.powergain(x));
    if (takesStopband(*question.family)) return std::min<extended>(loss, question.stopbandDb);
    return loss;
}

}  // namespace

int smallestsuggestedorder(const OrderQuestion& question) {
    return question.family ? orderrange(*question.family).smallest : kSmallestSuggestedOrder;
}

int largestsuggestedorder(const OrderQuestion& question) {
    return question.family ? orderrange(*question.family).largest : kLargestSuggestedOrder;
}

// Computed in long double through logarithms (prototype_loss.h), so that a 60-element
// attenuation of thousands of dB neither overflows nor loses the last digits of a small one.
double closedformattenuationdb(int elementCount, const OrderQuestion& question, double frequencyMhz) {
    const extended n = elementCount;
    extended x = question.lowpass ? static_cast<extended>(frequencyMhz) / question.cutoffMhz
                                  : static_cast<extended>(question.cutoffMhz) / frequencyMhz;
    if (question.band) {
        if (std::isnan(frequencyMhz) || frequencyMhz < 0) return std::numeric_limits<double>::quiet_NaN();
        x = frequencyMhz == 0 ? (passesdirectcurrent(question.band->band) ? 0 : std::numeric_limits<extended>::infinity())
                              : prototypefrequency(*question.band, frequencyMhz);
    }
    if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
    if (std::isinf(x)) {
        return question.family && takesStopband(*question.family) ? question.stopbandDb
                                                                  : std::numeric_limits<double>::infinity();
    }
    if (x == 0) return 0;
    if (readfromprototype(question)) return static_cast<double>(prototypeattenuationdb(elementCount, question, x));

    if (!(question.rippleDb > 0)) return static_cast<double>(butterworthlossdb(elementCount, x));

    // Chebyshev at y = x·r.
    const extended epsilonSquared = std::expm1(kLn10Over10 * question.rippleDb);
    const extended ratio = std::cosh(std::acosh(1 / std::sqrt(epsilonSquared)) / n);
    return static_cast<double>(chebyshevlossdb(elementCount, epsilonSquared, x * ratio));
}

std::optional<int> suggestn(const OrderQuestion& question) {
    for (int n = smallestsuggestedorder(question); n <= largestsuggestedorder(question); ++n) {
        const bool meets = closedformattenuationdb(n, question, question.stopEdgeMhz) >= question.stopAttenuationMinDb &&
                           (!question.band ||
                            closedformattenuationdb(n, question, question.stopUpperMhz) >= question.stopAttenuationMinDb);
        if (meets) return n;
    }
    return std::nullopt;
}

OrderQuestion orderquestion(const Ladder& ideal, double rippleDb, const RequirementMask& mask) {
    OrderQuestion question{rippleDb, ideal.cutoffMhz, ideal.band == BandType::LowPass, mask.stopEdgeMhz,
                           mask.stopAttenuationMinDb};
    if (twosided(ideal.band)) {
        question.band = bandrequest(ideal);
        question.stopUpperMhz = mask.stopUpperMhz;
    }
    return question;
}

}  // namespace tarvo
