#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "synthesis/jacobi_elliptic.h"
#include "synthesis/prototype_families.h"
#include "synthesis/prototype_loss.h"
#include "synthesis/synthesis_error.h"
#include "synthesis/zero_shifting.h"

namespace tarvo {
namespace {

using Complex = std::complex<long double>;

// The narrowest transition band a design may have, relative to the passband edge.
constexpr long double kNarrowestTransition = 1e-12L;

// The approximation of these poles and zeros with S21(0) = 1: gain·ΠΩz² = Π(−p).
Approximation unitdcgain(const std::vector<Complex>& poles, const std::vector<long double>& zeros) {
    Approximation approximation{poles, zeros, gainforpoles(poles, 1)};
    for (long double zero : zeros) approximation.gain /= zero * zero;
    return approximation;
}

// The elliptic response before it is moved to its 3 dB point: passband edge at 1 rad/s.
struct EllipticResponse {
    std::vector<Complex> poles;
    std::vector<long double> zeros;        // transmission zeros Ωz, ascending
    std::vector<long double> reflections;  // reflection zeros ζ > 0, descending, each for ±jζ
    int reflectionsAtZero = 0;             // and how many lie at s = 0
    std::vector<long double> peaks;        // where the passband loss is the ripple, inside the band
    std::vector<long double> dips;         // where the stopband loss is A, beyond the edge
    long double stopEdge = 0;
};

// The classical response (Orfanidis, "Lecture Notes on Elliptic Filter Design", 2006):
// ε_p² = 10^(ripple/10) − 1, ε_s² = 10^(A/10) − 1, k1 = ε_p/ε_s, and the selectivity k from
// the degree equation K'(k)/K(k) = K'(k1)/(N·K(k1)), that is ln q(k) = ln q(k1)/N: with it the
// loss is the ripple at the passband edge 1 and A at the stopband edge 1/k, and both bands are
// equiripple. With N = 2L + r and u_i = (2i − 1)/N, i = 1..L:
//   reflection zeros ±jζ_i, ζ_i = cd(u_i·K, k), and s = 0 for an odd N;
//   transmission zeros ±jΩ_i, Ω_i = 1/(k·ζ_i), and one at infinity for an odd N;
//   poles j·cd((u_i − j·v0)·K, k) with their conjugates, and j·sn(j·v0·K, k) for an odd N,
//   where v0 = −(j/N)·sn⁻¹(j/ε_p, k1) (in units of K1), which is real;
//   the loss peaks at the ripple at cd(2j·K/N, k), j = 1..⌈N/2⌉ − 1, and dips to A at
//   1/(k·cd(2j·K/N, k)) (and, for an even N, at Ω = 0 and infinity, which the modified form
//   gives up).
EllipticResponse classicalresponse(int n, long double rippleDb, long double stopbandDb) {
    const long double ln10 = std::numbers::ln10_v<long double>;
    const long double epsilonPass = std::sqrt(std::expm1(rippleDb * ln10 / 10));
    const long double epsilonStop = std::sqrt(std::expm1(stopbandDb * ln10 / 10));
    const long double k1 = epsilonPass / epsilonStop;
    const EllipticModulus discrimination{k1, std::sqrt((1 - k1) * (1 + k1))};
    const EllipticModulus selectivity = modulusfromnome(lognome(discrimination) / n);
    const LandenSequence functions(selectivity);
    const LandenSequence discriminationFunctions(discrimination);

    const long double v0 = (discriminationFunctions.inversesn(Complex(0, 1 / epsilonPass)) / Complex(0, n)).real();
    EllipticResponse response;
    response.stopEdge = 1 / selectivity.k;
    if (n % 2 == 1) {
        response.poles.push_back(Complex(0, 1) * functions.sn(Complex(0, v0)));
        response.reflectionsAtZero = 1;
    }
    for (int i = 1; i <= n / 2; ++i) {  // ζ_i falls with i: the zeros come out ascending
        const long double u = static_cast<long double>(2 * i - 1) / n;
        const long double zeta = functions.cd(u).real();
        response.zeros.push_back(1 / (selectivity.k * zeta));
        response.reflections.push_back(zeta);
        const Complex pole = Complex(0, 1) * functions.cd(Complex(u, -v0));
        response.poles.push_back(pole);
        response.poles.push_back(std::conj(pole));
    }
    for (int j = 1; j < (n + 1) / 2; ++j) {
        const long double peak = functions.cd(static_cast<long double>(2 * j) / n).real();
        response.peaks.push_back(peak);
        response.dips.push_back(1 / (selectivity.k * peak));
    }
    return response;
}

// An even order cannot be built as a ladder between equal terminations as it stands: its
// loss is the ripple at Ω = 0 and finite at infinity. The modified even-order response
// (Saal and Ulbrich, 1958) moves its highest transmission zero Ω_L to infinity and its lowest
// reflection zero ζ_L to Ω = 0, through x = Ω² ↦ y = c·(x − ζ_L²)/(Ω_L² − x) with
// c = (Ω_L² − 1)/(1 − ζ_L²), which keeps the passband edge at 1. The map is monotonic on
// [ζ_L², Ω_L²), so the ripple and the stopband attenuation keep their values; the loss is 0 at
// Ω = 0, where both terminations are then equal, and rises by 12 dB per octave far up the
// stopband (two zeros at infinity). Poles map through x = −s², and stay in the left half-plane.
EllipticResponse modifiedevenresponse(const EllipticResponse& classical) {
    const long double a = classical.reflections.back() * classical.reflections.back();
    const long double b = classical.zeros.back() * classical.zeros.back();
    const long double c = (b - 1) / (1 - a);
    const auto map = [&](Complex x) { return c * (x - a) / (b - x); };

    EllipticResponse response;
    const auto mapped = [&](long double omega) { return std::sqrt(map(omega * omega).real()); };
    for (std::size_t i = 0; i + 1 < classical.zeros.size(); ++i) {
        response.zeros.push_back(mapped(classical.zeros[i]));
        response.reflections.push_back(mapped(classical.reflections[i]));
    }
    for (long double peak : classical.peaks) response.peaks.push_back(mapped(peak));
    for (long double dip : classical.dips) response.dips.push_back(mapped(dip));
    response.reflectionsAtZero = 2;
    for (const Complex& pole : classical.poles) response.poles.push_back(-std::sqrt(-map(-pole * pole)));
    response.stopEdge = std::sqrt(map(classical.stopEdge * classical.stopEdge).real());
    return response;
}

// The ripple and attenuation an elliptic prototype can be asked for.
void checklevels(const PrototypeRequest& request) {
    if (!(request.rippleDb > 0) || request.rippleDb > kLargestRippleDb) {
        throw SynthesisError("The passband ripple of an Elliptic filter must be above 0 dB and at most 3 dB", DesignEntry::Ripple);
    }
    if (!(request.stopbandDb > 10 * std::log10(2.0L)) || request.stopbandDb > kLargestStopbandDb) {
        throw SynthesisError(
            "The stopband attenuation of an Elliptic filter must be above 3.0103 dB, the loss at its cutoff, and at "
            "most 200 dB", DesignEntry::StopbandAttenuation);
    }
}

// The order of the tanks from the load, branch 2 first: the highest zeros at the ends of the
// ladder and the lowest, nearest the passband, in its middle. An end capacitor turns negative
// when the zero next to it is too low; of all orders, tried one by one up to N = 12 over
// ripples of 0.001 to 3 dB, none builds a ladder where this one fails.
std::vector<long double> extractionorder(const std::vector<long double>& ascending) {
    std::vector<long double> order(ascending.size());
    std::size_t front = 0;
    std::size_t back = ascending.size();
    for (std::size_t i = ascending.size(); i-- > 0;) {
        if ((ascending.size() - 1 - i) % 2 == 0) order[front++] = ascending[i];
        else order[--back] = ascending[i];
    }
    return order;
}

}  // namespace

// Elliptic (Cauer) low pass: equiripple passband of the entered ripple, equiripple stopband
// of at least A, odd N as classical and even N in the modified form, both between equal
// terminations. Normalised, as every prototype, to its 3 dB point at 1 rad/s, which lies
// between the edges, where the loss rises from the ripple to A: so A must be above
// 10·log10(2) dB (the ripple is at most 3 dB, below it). A is held to 200 dB: the
// approximation check looks down to -200 dB, and deeper than that the double part values no
// longer hold the response to its millionth of a decibel.
LowPassPrototype ellipticprototype(const PrototypeRequest& request) {
    const int n = request.order;
    checklevels(request);
    const EllipticResponse classical = classicalresponse(n, request.rippleDb, request.stopbandDb);
    const EllipticResponse response = n % 2 == 1 ? classical : modifiedevenresponse(classical);
    const long double threeDb =
        threedecibelpoint(unitdcgain(response.poles, response.zeros), 1, response.stopEdge);

    // Edges this close put the whole transition within the rounding of a part stored as a
    // double (1e-16), which moves the response there by some 1e-4·A dB: no ladder of such parts
    // holds it to a millionth of a decibel, and the checks would refuse it less clearly.
    if (!(response.stopEdge > 1 + kNarrowestTransition)) {
        throw SynthesisError(
            "An Elliptic filter of this order, ripple and stopband attenuation has a transition band too narrow "
            "to be built from parts: lower the order or raise the stopband attenuation", DesignEntry::StopbandAttenuation);
    }

    LowPassPrototype prototype;
    prototype.request = request;
    prototype.passEdge = 1 / threeDb;
    prototype.stopEdge = response.stopEdge / threeDb;
    std::vector<Complex> poles;
    std::vector<long double> zeros;
    for (const Complex& pole : response.poles) poles.push_back(pole / threeDb);
    for (long double zero : response.zeros) zeros.push_back(zero / threeDb);
    prototype.approximation = unitdcgain(poles, zeros);

    TerminatedResponse terminated{poles, std::vector<Complex>(static_cast<std::size_t>(response.reflectionsAtZero))};
    prototype.lossZeros.push_back(0);
    for (long double zeta : response.reflections) {
        terminated.reflectionZeros.push_back(Complex(0, zeta / threeDb));
        terminated.reflectionZeros.push_back(Complex(0, -zeta / threeDb));
        prototype.lossZeros.push_back(zeta / threeDb);
    }
    std::sort(prototype.lossZeros.begin(), prototype.lossZeros.end());
    for (long double peak : response.peaks) prototype.lossPeaks.push_back(peak / threeDb);
    for (long double dip : response.dips) prototype.stopbandDips.push_back(dip / threeDb);
    std::sort(prototype.lossPeaks.begin(), prototype.lossPeaks.end());
    std::sort(prototype.stopbandDips.begin(), prototype.stopbandDips.end());
    prototype.branches = zeroshiftingladder(terminated, extractionorder(zeros), n % 2 == 0);
    prototype.sourceOhms = 1;
    prototype.gTermination = 1;
    return prototype;
}

// The stopband edge of classicalresponse and modifiedevenresponse without their poles and
// zeros: 1/k, and for an even order x = 1/k² through y = c·(x − ζ_L²)/(Ω_L² − x), with
// ζ_L = cd((N − 1)/N·K, k) the lowest reflection zero and Ω_L = 1/(k·ζ_L) the highest
// transmission zero. (The prototype computes the same in complex arithmetic; the two agree to
// the last digits of extended precision.)
long double ellipticselectivity(const PrototypeRequest& request) {
    checkorder(request);
    checklevels(request);
    const int n = request.order;
    const long double ln10 = std::numbers::ln10_v<long double>;
    const long double epsilonPass = std::sqrt(std::expm1(request.rippleDb * ln10 / 10));
    const long double epsilonStop = std::sqrt(std::expm1(request.stopbandDb * ln10 / 10));
    const long double k1 = epsilonPass / epsilonStop;
    const EllipticModulus discrimination{k1, std::sqrt((1 - k1) * (1 + k1))};
    const EllipticModulus selectivity = modulusfromnome(lognome(discrimination) / n);
    const long double stopEdge = 1 / selectivity.k;
    if (n % 2 == 1) return stopEdge;
    const long double zeta = LandenSequence(selectivity).cd(static_cast<long double>(n - 1) / n).real();
    const long double a = zeta * zeta;
    const long double highestZero = 1 / (selectivity.k * zeta);
    const long double b = highestZero * highestZero;
    const long double c = (b - 1) / (1 - a);
    const long double x = stopEdge * stopEdge;
    return std::sqrt(c * (x - a) / (b - x));
}

}  // namespace tarvo
