#pragma once

// The two formulas of frequency that several analyses share: ω in rad/ns of a frequency in
// MHz, and the resonance of an inductor with a capacitor.

#include <cmath>
#include <numbers>

#include "analysis/branch_stage.h"

namespace tarvo {

// ω = 2π·10^-3·f: rad/ns per MHz, stage::kRadiansPerNanosecondPerMhz rounded to double for
// the code that runs in double (the tolerance engine's plan, the mask's walk), and its
// inverse, MHz per rad/ns (10^3/(2π)), rounded to double once from extended precision.
inline constexpr double kRadiansPerNanosecondPerMhzInDouble = static_cast<double>(stage::kRadiansPerNanosecondPerMhz);
inline constexpr double kMhzPerRadianPerNanosecondInDouble = static_cast<double>(1 / stage::kRadiansPerNanosecondPerMhz);

// The resonance 1/(2π·√(L·C)) in MHz of L in nH with C in pF (L·C in nH·pF is 10^-21 s²),
// in extended precision: each product rounded once, the root and the quotient once each.
inline long double resonanceMhz(double inductanceNh, double capacitancePf) {
    const long double product = static_cast<long double>(inductanceNh) * capacitancePf * 1e-21L;
    return 1 / (2 * std::numbers::pi_v<long double> * std::sqrt(product)) / 1e6L;
}

}  // namespace tarvo
