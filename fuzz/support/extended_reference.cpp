#include "extended_reference.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace tarvo::fuzz {

long double correctlyrounded(const std::string& digits, long long exponent) {
    if (digits.empty()) return 0;
    // The C locale reads "e" and needs no decimal point here.
    const std::string text = digits + "e" + std::to_string(exponent);
    return std::strtold(text.c_str(), nullptr);
}

long long extendedstepsapart(long double a, long double b) {
    constexpr long long kFar = std::numeric_limits<long long>::max();
    if (a == b) return 0;
    if (!std::isfinite(a) || !std::isfinite(b) || std::signbit(a) != std::signbit(b)) return kFar;
    long long steps = 0;
    for (long double walker = a; walker != b && steps < 1000; ++steps) {
        walker = std::nextafter(walker, b);
    }
    return steps < 1000 ? steps : kFar;
}

}  // namespace tarvo::fuzz
