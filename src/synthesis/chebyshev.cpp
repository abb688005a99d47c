#include <cmath>
#include <numbers>
#include <string>

#include "synthesis/prototype_families.h"
#include "synthesis/synthesis_error.h"

namespace tarvo {

// Equal ripple in the passband: |S21(jΩ)|² = 1/(1 + ε²·T_N(Ω/Ω_r)²), ε² = 10^(ripple/10) − 1,
// with T_N the Chebyshev polynomial and Ω_r the ripple cutoff. The 3 dB point lies at
// Ω_r·cosh(arcosh(1/ε)/N), which is put at Ω = 1. Element values by the closed form of
// the textbooks (Matthaei, Young and Jones, section 4.05; Pozar, Microwave Engineering,
// section 8.3), normalised to the ripple cutoff:
//   β = ln coth(ripple·ln 10/40), γ = sinh(β/2N),
//   a_k = sin((2k − 1)π/2N), b_k = γ² + sin²(kπ/N),
//   g1 = 2a1/γ, g_k = 4·a_(k−1)·a_k / (b_(k−1)·g_(k−1)),
// and g(N + 1) = 1 for odd N, coth²(β/4) for even N: the even orders need unequal
// terminations. Poles, normalised to the ripple cutoff: −sinh(u)·sin θ_k + j·cosh(u)·cos θ_k,
// u = arsinh(1/ε)/N. Everything in extended precision, from the ripple exactly (20/ln 10
// dB per neper, not a rounded 8.68589).
LowPassPrototype chebyshevprototype(const PrototypeRequest& request) {
    const long double rippleDb = request.rippleDb;
    if (!(rippleDb > 0) || rippleDb > kLargestRippleDb) {
        throw SynthesisError("The passband ripple of a Chebyshev filter must be above 0 dB and at most 3 dB", DesignEntry::Ripple);
    }
    const int n = request.order;
    const long double pi = std::numbers::pi_v<long double>;
    const long double ln10 = std::numbers::ln10_v<long double>;
    const long double epsilon = std::sqrt(std::expm1(rippleDb * ln10 / 10));
    const long double ratio = std::cosh(std::acosh(1 / epsilon) / n);  // 3 dB point / ripple cutoff
    const long double beta = std::log(1 / std::tanh(rippleDb * ln10 / 40));
    const long double gamma = std::sinh(beta / (2 * n));

    LowPassPrototype prototype;
    prototype.request = request;
    std::vector<long double> a(static_cast<std::size_t>(n) + 1);
    std::vector<long double> b(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k) {
        a[k] = std::sin((2 * k - 1) * pi / (2 * n));
        const long double s = std::sin(k * pi / n);
        b[k] = gamma * gamma + s * s;
        prototype.g.push_back(k == 1 ? 2 * a[1] / gamma : 4 * a[k - 1] * a[k] / (b[k - 1] * prototype.g.back()));
    }
    const long double quarter = std::tanh(beta / 4);
    prototype.gTermination = n % 2 == 1 ? 1 : 1 / (quarter * quarter);
    // Branch 1 at the load, a shunt capacitor: the source sits beyond branch N, and for an
    // even N (a series inductor there) it is the reciprocal of the termination g(N + 1).
    prototype.sourceOhms = 1 / prototype.gTermination;
    prototype.passEdge = 1 / ratio;
    prototype.branches = allpoleladder(prototype.g, ratio);

    const long double u = std::asinh(1 / epsilon) / n;
    for (int k = 1; k <= n; ++k) {
        const long double theta = (2 * k - 1) * pi / (2 * n);
        prototype.approximation.poles.emplace_back(-std::sinh(u) * std::sin(theta) / ratio,
                                                   std::cosh(u) * std::cos(theta) / ratio);
    }
    const long double dcGain = n % 2 == 1 ? 1 : 1 / std::sqrt(1 + epsilon * epsilon);
    prototype.approximation.gain = gainforpoles(prototype.approximation.poles, dcGain);
    return prototype;
}

}  // namespace tarvo
