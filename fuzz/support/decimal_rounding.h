#pragma once

#include <optional>
#include <string>
#include <vector>

// The reference for the real writers: which decimal values a value may be written as
// when it is rounded to `precision` significant digits and, for the fixed format, to
// `decimals` decimals. Worked out from the value's exact decimal expansion (the C
// library's printf, which is exact for long double), not from the program's code.
namespace tarvo::fuzz {

// 0.digits × 10^exponent with a sign; digits carry no leading or trailing zero. An
// empty digit string is zero (exponent 0), which keeps the sign when the writer does.
struct Decimal {
    std::string digits;
    int exponent = 0;
    bool negative = false;

    bool operator==(const Decimal&) const = default;
};

std::string describe(const Decimal& decimal);

// The roundings of a finite value that obey the writers' rule:
//   - the raw digits are the value scaled to an 18-digit whole number (ties to even),
//     computed in extended precision;
//   - the digit string is then cut to n = min(q + decimals, precision) digits (or
//     precision digits without decimals), half away from zero; n < 0 gives zero
//     without a sign; otherwise the sign of the value stays.
// Usually one rounding; two where the scaling's rounding error may flip the 18th digit
// (see decimal_rounding.cpp).
std::vector<Decimal> acceptableroundings(long double value, int precision,
                                         std::optional<int> decimals);

}  // namespace tarvo::fuzz
