#include "analysis/two_port.h"

#include <cmath>
#include <complex>

#include "text/number_text.h"

namespace tarvo {
namespace {

using extended = long double;
using complex = std::complex<extended>;

constexpr extended kRadiansPerSecondPerMhz = 6283185.307179586477L;  // 2π · 10^6
constexpr extended kHenriesPerNanohenry = 1e-9L;
constexpr extended kFaradsPerPicofarad = 1e-12L;
constexpr extended kDegreesPerRadian = 57.295779513082320876798L;

// The chain matrix [A B; C D] of the parts met so far from port 1.
struct ChainMatrix {
    complex a = 1, b = 0, c = 0, d = 1;

    // Appends a series impedance: [A B; C D]·[1 Z; 0 1].
    void series(complex z) {
        b += a * z;
        d += c * z;
    }

    // Appends a shunt admittance: [A B; C D]·[1 0; Y 1].
    void shunt(complex y) {
        a += b * y;
        c += d * y;
    }
};

// A series part's impedance at ω rad/s: jωL plus its loss for an inductor, 1/(jωC) for
// a capacitor (ω > 0).
complex impedance(const LadderPart& part, extended omega) {
    if (part.kind == PartKind::Inductor) {
        return {static_cast<extended>(part.lossOhms), omega * part.listedValue * kHenriesPerNanohenry};
    }
    return {0, -1 / (omega * part.listedValue * kFaradsPerPicofarad)};
}

// A shunt part's admittance at ω rad/s: jωC for a capacitor, 1/(R + jωL) for an inductor
// (ω > 0 or R > 0).
complex admittance(const LadderPart& part, extended omega) {
    if (part.kind == PartKind::Capacitor) return {0, omega * part.listedValue * kFaradsPerPicofarad};
    return extended{1} / impedance(part, omega);
}

ScatteringParameter figures(complex s) {
    const extended magnitude = std::abs(s);
    extended degrees = std::atan2(s.imag(), s.real()) * kDegreesPerRadian;
    if (degrees <= -180) degrees += 360;  // atan2 of a negative real with imaginary −0
    return {static_cast<double>(20 * std::log10(magnitude)), static_cast<double>(degrees)};
}

bool blocksdirectcurrent(const Ladder& ladder) {
    for (const LadderPart& part : ladder.parts) {
        if (part.shunt == (part.kind == PartKind::Inductor)) return true;
    }
    return false;
}

TwoPortPoint evaluate(const Ladder& ladder, double frequencyMhz, extended z0) {
    const extended omega = kRadiansPerSecondPerMhz * frequencyMhz;
    ChainMatrix m;
    // Port 1 is the source end, so the chain starts at element nelem.
    for (auto part = ladder.parts.rbegin(); part != ladder.parts.rend(); ++part) {
        if (part->shunt) {
            m.shunt(admittance(*part, omega));
        } else {
            m.series(impedance(*part, omega));
        }
    }
    const complex b = m.b / z0;
    const complex c = m.c * z0;
    const complex delta = m.a + b + c + m.d;
    const complex s11 = (m.a + b - c - m.d) / delta;
    // S12 = 2(AD − BC)/Δ with AD − BC = 1: each element's matrix has determinant 1, and
    // so has their product. Forming the difference would lose every digit in a deep
    // stopband, where A·D and B·C are both huge.
    const complex s21 = extended{2} / delta;
    const complex s12 = s21;
    const complex s22 = (-m.a + b - c + m.d) / delta;
    for (const complex& s : {s11, s12, s21, s22}) {
        if (!std::isfinite(s.real()) || !std::isfinite(s.imag())) {
            throw AnalysisError("The response at " + formatgeneral(frequencyMhz) +
                                " MHz is beyond the range of numbers");
        }
    }
    return {frequencyMhz, figures(s11), figures(s21), figures(s12), figures(s22)};
}

}  // namespace

std::vector<TwoPortPoint> twoportsweep(const Ladder& ladder, const std::vector<double>& frequenciesMhz,
                                       double referenceOhms) {
    if (!std::isfinite(referenceOhms) || referenceOhms <= 0) {
        throw AnalysisError("The reference impedance must be above 0 ohms");
    }
    const bool blocks = blocksdirectcurrent(ladder);
    for (double frequencyMhz : frequenciesMhz) {
        if (!std::isfinite(frequencyMhz) || frequencyMhz < 0) {
            throw AnalysisError("The frequency must be 0 MHz or above");
        }
        if (frequencyMhz == 0 && blocks) throw AnalysisError("A high-pass ladder has no response at 0 MHz");
    }
    std::vector<TwoPortPoint> points;
    points.reserve(frequenciesMhz.size());
    for (double frequencyMhz : frequenciesMhz) points.push_back(evaluate(ladder, frequencyMhz, referenceOhms));
    return points;
}

}  // namespace tarvo
