#include "powers_of_ten.h"

#include <array>

namespace tarvo {
namespace {

constexpr int kLargestExactPower = 27;  // 5^27 < 2^64, so 10^27 fits the 64-bit mantissa

constexpr std::array<long double, kLargestExactPower + 1> kExactPowers = [] {
    std::array<long double, kLargestExactPower + 1> powers{};
    long double power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// 10^exponent, 0 <= exponent <= 4096, with an error far below one unit of the
// extended result: binary powering in quadruple precision, one final rounding.
long double quadpoweroften(int exponent) {
    __float128 result = 1;
    __float128 base = 10;
    for (int remaining = exponent; remaining > 0; remaining >>= 1) {
        if (remaining & 1) result *= base;
        base *= base;
    }
    return static_cast<long double>(result);
}

long double poweroften(int exponent) {
    return exponent <= kLargestExactPower ? kExactPowers[exponent] : quadpoweroften(exponent);
}

}  // namespace

long double scalebypoweroften(long double value, int exponent) {
    // 10^4096 is far inside the extended range (about 1.19E4932); larger steps are
    // split so that no partial power overflows while the result could still fit.
    constexpr int kStep = 4096;
    const long double step = poweroften(kStep);
    while (exponent > kStep) {
        value *= step;
        exponent -= kStep;
    }
    while (exponent < -kStep) {
        value /= step;
        exponent += kStep;
    }
    if (exponent > 0) return value * poweroften(exponent);
    if (exponent < 0) return value / poweroften(-exponent);
    return value;
}

}  // namespace tarvo
