#include "decimal_form.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "powers_of_ten.h"

namespace tarvo {
namespace {

constexpr int kRawDigits = 18;
constexpr long double kTenToThe17 = 1e17L;  // exact in extended
constexpr long double kTenToThe18 = 1e18L;

// The 18 digits of round(|value| × 10^(18 - q)) with 10^(q-1) <= |value| < 10^q,
// value finite and nonzero. q is estimated from the logarithm and corrected by the
// size of the scaled result.
//
// q must be checked on the product before it is rounded to a whole number: for a
// magnitude just below a power of ten (an extended value such as 10^18 - 1) the
// logarithm rounds up to a whole number and q comes out one too large; the product then
// lies just below 10^17, and rounding it would give 10^17 and lose the 18th digit.
std::string rawdigits(long double magnitude, int& exponent) {
    exponent = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const long double product = scalebypoweroften(magnitude, kRawDigits - exponent);
        if (product < kTenToThe17) {
            exponent -= 1;
            continue;
        }
        const long double scaled = std::nearbyint(product);
        if (scaled == kTenToThe18) {  // rounding carried into a 19th digit
            exponent += 1;
            return "1" + std::string(kRawDigits - 1, '0');
        }
        if (scaled > kTenToThe18) {
            exponent += 1;
            continue;
        }
        std::string digits = std::to_string(static_cast<std::uint64_t>(scaled));
        return digits;
    }
    // The estimate of q is never off by more than one; reaching here is a defect.
    std::abort();
}

// Adds one unit in the last place of digits; returns false when the carry runs out of
// the first digit.
bool incrementdigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return true;
        }
        *it = '0';
    }
    return false;
}

}  // namespace

DecimalForm decimalform(long double value, int precision, std::optional<int> decimals) {
    DecimalForm form;
    if (std::isinf(value)) {
        form.infinite = true;
        return form;
    }
    if (std::isnan(value)) {
        form.notanumber = true;
        return form;
    }
    if (value == 0) return form;

    int exponent = 0;
    const std::string raw = rawdigits(std::fabs(value), exponent);

    long long keep = precision;
    if (decimals) {
        keep = static_cast<long long>(exponent) + *decimals;
        if (keep < 0) return DecimalForm{};  // rounds to nothing, sign dropped
        keep = std::min<long long>(keep, precision);
    }

    std::string digits = raw;
    if (keep < kRawDigits) {
        const bool roundup = raw[static_cast<std::size_t>(keep)] >= '5';
        digits = raw.substr(0, static_cast<std::size_t>(keep));
        if (roundup && !incrementdigits(digits)) {
            digits.assign(1, '1');
            exponent += 1;
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();

    form.digits = digits;
    form.exponent = exponent;
    form.negative = std::signbit(value);
    return form;
}

}  // namespace tarvo
