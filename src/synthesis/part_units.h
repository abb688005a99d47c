#pragma once

// The units in which the synthesis files compute parts (farads, henries, rad/s) and the one
// step by which a part value leaves extended precision. For the synthesis's own files only.

#include <cmath>
#include <numbers>

#include "synthesis/synthesis_error.h"

namespace tarvo {

inline constexpr long double kPicoPerUnit = 1e12L;
inline constexpr long double kNanoPerUnit = 1e9L;

// 2π·f with f in MHz, in rad/s.
inline long double radianspersecond(long double frequencyMhz) {
    return 2 * std::numbers::pi_v<long double> * frequencyMhz * 1e6L;
}

// The value as the double a ladder stores. Throws SynthesisError when it is not finite and
// above 0 as a double.
inline double stored(long double value) {
    const double result = static_cast<double>(value);
    if (!std::isfinite(result) || !(result > 0)) {
        throw SynthesisError("A part value of the design is beyond the range of numbers");
    }
    return result;
}

}  // namespace tarvo
