#include "analysis/approximation_check.h"

#include <cmath>
#include <string>
#include <vector>

#include "analysis/ladder_response.h"
#include "text/number_text.h"

namespace tarvo {
namespace {

constexpr double kDeepestCheckedDb = -200;
constexpr int kSamplesPerDecade = 60;

// Prototype frequencies from a hundredth of the passband edge to a hundred times the 3 dB
// point, evenly on a logarithmic scale, with each transmission zero's neighbourhood and the
// edges themselves.
std::vector<long double> prototypefrequencies(const LowPassPrototype& prototype) {
    std::vector<long double> omegas;
    const long double low = prototype.passEdge / 100;
    const long double high = 100;
    const long double step = std::pow(10.0L, 1.0L / kSamplesPerDecade);
    for (long double omega = low; omega <= high; omega *= step) omegas.push_back(omega);
    omegas.push_back(prototype.passEdge);
    omegas.push_back(1);
    if (prototype.stopEdge) omegas.push_back(*prototype.stopEdge);
    for (long double zero : prototype.approximation.zeros) {
        for (long double offset : {0.999L, 0.9999L, 1.0001L, 1.001L}) omegas.push_back(zero * offset);
    }
    return omegas;
}

}  // namespace

void checkapproximation(const Ladder& ladder, const LowPassPrototype& prototype, const BandRequest& band) {
    const Ladder lossless = losslessladder(ladder);
    std::vector<double> frequenciesMhz;
    std::vector<double> expectedDb;
    for (long double omega : prototypefrequencies(prototype)) {
        const double gainDb = static_cast<double>(10 * std::log10(prototype.approximation.powergain(omega)));
        if (!(gainDb > kDeepestCheckedDb)) continue;
        for (long double frequencyMhz : bandfrequencies(band, omega)) {
            frequenciesMhz.push_back(static_cast<double>(frequencyMhz));
            expectedDb.push_back(gainDb);
        }
    }
    const std::vector<ResponsePoint> points = LadderResponse(lossless).at(frequenciesMhz);
    for (std::size_t n = 0; n < points.size(); ++n) {
        const double departureDb = points[n].s21Db - expectedDb[n];
        if (!(std::fabs(departureDb) <= kApproximationToleranceDb)) {
            throw AnalysisError("The design departs from its " + std::string(familyname(prototype.request.family)) +
                                " response by " + formatgeneral(departureDb) + " dB at " +
                                formatgeneral(frequenciesMhz[n]) + " MHz: it is refused rather than shown");
        }
    }
}

}  // namespace tarvo
