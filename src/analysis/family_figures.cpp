#include "analysis/family_figures.h"

#include <algorithm>
#include <numbers>

namespace tarvo {

FamilyFigures familyfigures(const FilterDesign& design) {
    FamilyFigures figures;
    const PrototypeRequest& asked = design.request.prototype;
    const BandRequest& band = design.request.ladder.band;
    const bool twoSided = twosided(band.band);
    if (familyTraits(asked.family).transmissionZeros) {
        figures.ellipticDb = static_cast<double>(asked.stopbandDb);
        if (!twoSided) {
            figures.passEdgeMhz = design.ladder.rippleCutoffMhz;
            if (design.prototype.stopEdge) {
                figures.stopEdgeMhz = static_cast<double>(bandfrequencies(band, *design.prototype.stopEdge).front());
            }
        }
        for (long double zero : design.prototype.approximation.zeros) {
            for (long double frequency : bandfrequencies(band, zero)) figures.zerosMhz.push_back(static_cast<double>(frequency));
        }
        std::sort(figures.zerosMhz.begin(), figures.zerosMhz.end());
        figures.evenOrderModified = asked.order % 2 == 0;
    }
    if (design.prototype.groupDelayAtZero && band.band == BandType::LowPass) {
        // seconds at 1 rad/s over 2π·fc, fc in MHz, in ns: ×1e9/1e6.
        figures.groupDelayAtDcNs = static_cast<double>(*design.prototype.groupDelayAtZero * 1000 /
                                                       (2 * std::numbers::pi_v<long double> * band.cutoffMhz));
    }
    return figures;
}

}  // namespace tarvo
