#include <cmath>
#include <cstdint>
#include <vector>

#include "synthesis/allpole_ladder.h"
#include "synthesis/doubled.h"
#include "synthesis/polynomial_roots.h"
#include "synthesis/prototype_families.h"
#include "synthesis/prototype_loss.h"
#include "synthesis/synthesis_error.h"

namespace tarvo {
namespace {

using Complex = std::complex<long double>;
__extension__ using Wide = __int128;  // GCC's 128-bit integer; sums below reach 1.5e29

std::int64_t binomial(int n, int k) {
    std::int64_t value = 1;
    for (int i = 1; i <= k; ++i) value = value * (n - k + i) / i;
    return value;
}

Wide greatestcommondivisor(Wide a, Wide b) {
    while (b != 0) {
        const Wide rest = a % b;
        a = b;
        b = rest;
    }
    return a < 0 ? -a : a;
}

}  // namespace

// The characteristic polynomial L_N(w), w = Ω², of the optimum monotonic ("L") response
// |S21|² = 1/(1 + L_N(Ω²)) (A. Papoulis, Proc. IRE 46, 1958, and Proc. IRE 47, 1959; the
// even order as completed by M. Fukada, 1959): L_N(0) = 0, L_N(1) = 1, dL/dΩ ≥ 0 on [0, 1],
// and dL/dΩ at 1 the largest that allows. With x = 2w − 1,
//   N = 2k + 1:  L_N ∝ ∫_{−1}^{x} q(x)² dx,          q = Σ_{i=0..k} (2i + 1)·P_i;
//   N = 2k + 2:  L_N ∝ ∫_{−1}^{x} (x + 1)·q(x)² dx,  q = Σ (2i + 1)·P_i over i ≡ k (mod 2),
// P_i the Legendre polynomials, scaled so that L_N(1) = 1. In w the shifted polynomials
// P_i(2w − 1) = Σ_j (−1)^(i+j)·C(i, j)·C(i + j, j)·w^j have integer coefficients, the integral
// is ∫_0^w with x + 1 = 2w, and after the scaling every coefficient of L_N is an integer (to
// 1.8e15 at N = 25), formed here exactly in 128-bit integers and held exactly in extended
// precision. Coefficients ascending, L_N(w) = Σ c_j·w^j.
std::vector<long double> legendrecharacteristic(int n) {
    const int k = (n - 1) / 2;  // N = 2k + 1 or 2k + 2
    std::vector<std::int64_t> q(static_cast<std::size_t>(k) + 1, 0);
    for (int i = 0; i <= k; ++i) {
        if (n % 2 == 0 && i % 2 != k % 2) continue;
        for (int j = 0; j <= i; ++j) {
            const std::int64_t term = binomial(i, j) * binomial(i + j, j) * (2 * i + 1);
            q[static_cast<std::size_t>(j)] += (i + j) % 2 == 0 ? term : -term;
        }
    }
    // The integrand in w, q², times w for an even order (x + 1 = 2w; constants drop out in
    // the scaling).
    std::vector<Wide> integrand(2 * q.size() - 1 + (n % 2 == 0 ? 1 : 0), 0);
    const std::size_t shift = n % 2 == 0 ? 1 : 0;
    for (std::size_t a = 0; a < q.size(); ++a) {
        for (std::size_t b = 0; b < q.size(); ++b) integrand[a + b + shift] += Wide(q[a]) * q[b];
    }
    // ∫_0^w: the coefficient of w^(j+1) is integrand_j/(j + 1), over a common denominator.
    Wide denominator = 1;
    for (std::size_t j = 1; j <= integrand.size(); ++j) {
        denominator = denominator / greatestcommondivisor(denominator, Wide(j)) * Wide(j);
    }
    std::vector<Wide> numerators{0};
    Wide atOne = 0;  // L at w = 1, before scaling
    for (std::size_t j = 0; j < integrand.size(); ++j) {
        numerators.push_back(integrand[j] * (denominator / Wide(j + 1)));
        atOne += numerators.back();
    }
    std::vector<long double> coefficients;
    for (const Wide& numerator : numerators) {
        if (numerator % atOne != 0) throw SynthesisError("The Legendre characteristic polynomial is not integral");
        coefficients.push_back(static_cast<long double>(numerator / atOne));
    }
    return coefficients;
}

namespace {

// A polynomial with integer coefficients (ascending) and its derivative at w, by Horner's
// rule in doubled precision: the coefficients alternate in sign and reach 1e16 in sum where
// the value near a root is of order 1, so extended precision alone would keep 3 digits.
Complex newtoncorrection(const std::vector<long double>& coefficients, long double constant, Complex w) {
    const DoubledComplex z = doubled(w);
    DoubledComplex value = doubled(coefficients.back());
    DoubledComplex slope = doubled(0);
    for (std::size_t j = coefficients.size() - 1; j-- > 0;) {
        slope = slope * z + value;
        value = value * z + doubled(j == 0 ? coefficients[0] + constant : coefficients[j]);
    }
    return rounded(value) / rounded(slope);
}

}  // namespace

// Legendre (optimum L): the steepest response at its 3 dB point that falls monotonically,
// |S21|² = 1/(1 + L_N(Ω²)) with L_N(1) = 1, so its 3 dB point is at 1 rad/s. Poles: the roots
// w of 1 + L_N(w) = 0 as s = −√(−w). Both terminations are 1 ohm: S11 = F/E with F·F* =
// E(0)²·L_N(−s²), F = s^m·Π(s − √(−w)) over the other roots of L_N (m = 1 for an odd order, 2
// for an even one), each taken in the right half-plane as for Bessel.
LowPassPrototype legendreprototype(const PrototypeRequest& request) {
    const int n = request.order;
    const std::vector<long double> l = legendrecharacteristic(n);
    const std::vector<Complex> roots =
        conjugatepairs(aberthroots(n, [&l](Complex w) { return newtoncorrection(l, 1, w); }, 0, 1));

    LowPassPrototype prototype;
    prototype.request = request;
    for (const Complex& w : roots) prototype.approximation.poles.push_back(-std::sqrt(-w));
    prototype.approximation.gain = gainforpoles(prototype.approximation.poles, 1);
    prototype.passEdge = 1;

    std::size_t atZero = 0;
    while (l[atZero] == 0) ++atZero;
    const std::vector<long double> rest(l.begin() + static_cast<std::ptrdiff_t>(atZero), l.end());
    std::vector<Complex> reflectionZeros(atZero, 0);
    if (rest.size() > 1) {
        const std::vector<Complex> restRoots = conjugatepairs(aberthroots(
            static_cast<int>(rest.size()) - 1, [&rest](Complex w) { return newtoncorrection(rest, 0, w); }, 0, 1));
        for (const Complex& w : restRoots) reflectionZeros.push_back(std::sqrt(-w));
    }
    prototype.g = allpoleladdervalues(prototype.approximation.poles, reflectionZeros);
    prototype.branches = allpoleladder(prototype.g, 1);
    prototype.sourceOhms = 1;
    prototype.gTermination = 1;
    return prototype;
}

// Horner's rule in doubled precision, for the reason newtoncorrection gives: on [0, 1] the
// terms reach 1e15 where the value is at most 1.
long double legendrecharacteristicat(const std::vector<long double>& coefficients, long double w) {
    Doubled value{coefficients.back(), 0};
    const Doubled x{w, 0};
    for (std::size_t j = coefficients.size() - 1; j-- > 0;) value = value * x + Doubled{coefficients[j], 0};
    return value.hi + value.lo;
}

}  // namespace tarvo
