#include "synthesis/band_transform.h"

#include <cmath>

#include "synthesis/synthesis_error.h"

namespace tarvo {
namespace {

bool positivefinite(double value) {
    return std::isfinite(value) && value > 0;
}

// The two frequencies of a band around `centre` whose f/f0 − f0/f is ±x (x ≥ 0).
std::vector<long double> pairaround(long double centre, long double x) {
    const long double upper = centre * (x + std::sqrt(x * x + 4)) / 2;
    return {centre * centre / upper, upper};
}

}  // namespace

BandEdges edgesfromcentre(double centreMhz, double bandwidthMhz) {
    if (!positivefinite(centreMhz)) throw SynthesisError("The centre frequency must be above 0 MHz", DesignEntry::Centre);
    if (!positivefinite(bandwidthMhz)) throw SynthesisError("The bandwidth must be above 0 MHz", DesignEntry::Bandwidth);
    if (bandwidthMhz >= 2 * centreMhz) {
        throw SynthesisError("The bandwidth must be less than twice the centre frequency", DesignEntry::Bandwidth);
    }
    const long double centre = centreMhz;
    const long double bandwidth = bandwidthMhz;
    const long double lower = (std::sqrt(bandwidth * bandwidth + 4 * centre * centre) - bandwidth) / 2;
    return {static_cast<double>(lower), static_cast<double>(lower + bandwidth)};
}

long double centreof(const BandEdges& edges) {
    return std::sqrt(static_cast<long double>(edges.lowerMhz) * edges.upperMhz);
}

double geometriccentre(const BandEdges& edges) {
    return static_cast<double>(centreof(edges));
}

void checkband(const BandRequest& request) {
    switch (request.band) {
        case BandType::LowPass:
        case BandType::HighPass:
            if (!positivefinite(request.cutoffMhz)) throw SynthesisError("The 3 dB cutoff must be above 0 MHz", DesignEntry::Cutoff);
            return;
        case BandType::BandPass:
        case BandType::BandStop:
            if (!positivefinite(request.edges.lowerMhz) || !positivefinite(request.edges.upperMhz)) {
                throw SynthesisError("The band edges must be above 0 MHz", DesignEntry::LowerEdge);
            }
            if (!(request.edges.lowerMhz < request.edges.upperMhz)) {
                throw SynthesisError("The upper band edge must be above the lower one", DesignEntry::UpperEdge);
            }
            return;
    }
}

std::vector<long double> bandfrequencies(const BandRequest& request, long double omega) {
    const long double cutoff = request.cutoffMhz;
    const long double centre = centreof(request.edges);
    const long double bandwidth = static_cast<long double>(request.edges.upperMhz) - request.edges.lowerMhz;
    switch (request.band) {
        case BandType::LowPass: return {omega * cutoff};
        case BandType::HighPass: return {cutoff / omega};
        case BandType::BandPass: return pairaround(centre, omega * bandwidth / centre);
        case BandType::BandStop: return pairaround(centre, bandwidth / (centre * omega));
    }
    return {};
}

long double prototypefrequency(const BandRequest& request, long double frequencyMhz) {
    const long double f = frequencyMhz;
    const long double centre = centreof(request.edges);
    const long double bandwidth = static_cast<long double>(request.edges.upperMhz) - request.edges.lowerMhz;
    const long double detuning = std::fabs(f / centre - centre / f) * centre / bandwidth;
    switch (request.band) {
        case BandType::LowPass: return f / request.cutoffMhz;
        case BandType::HighPass: return request.cutoffMhz / f;
        case BandType::BandPass: return detuning;
        case BandType::BandStop: return 1 / detuning;
    }
    return 0;
}

}  // namespace tarvo
