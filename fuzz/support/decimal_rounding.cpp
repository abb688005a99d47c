#include "decimal_rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "finding.h"

namespace tarvo::fuzz {
namespace {

constexpr std::uint64_t kTenToThe17 = 100000000000000000ULL;
constexpr std::uint64_t kTenToThe18 = 1000000000000000000ULL;

std::uint64_t poweroften(int exponent) {
    std::uint64_t power = 1;
    for (int step = 0; step < exponent; ++step) power *= 10;
    return power;
}

// The raw 18-digit string as a whole number in [10^17, 10^18) and its q.
struct RawDigits {
    std::uint64_t digits;
    int exponent;
};

// Why two candidates. The writers form the raw digits as round(m × 10^(18 - q)) with
// the product taken in extended precision. For |18 - q| <= 27 that product is one
// correctly rounded operation, beyond it the power itself is rounded first, and past
// 10^4096 the scaling takes two steps: at most four roundings of 2^-64 relative each,
// on a product below 2^60, so the scaled value is within 1/4 of a unit of the exact
// m × 10^(18 - q). Rounding it to a whole number therefore gives floor(exact) when the
// exact fraction is below 1/4, ceil(exact) when it is above 3/4, and either one in
// between; ties to even on the exact value would be too strict an oracle, since the
// rule applies them to the extended product, not to the exact value. The exact value
// comes from printf's exact conversion to 26 significant digits: the 8 digits after the
// 18th give the fraction to within 10^-8, and the thresholds used, 0.2 and 0.8, leave a
// margin for that. Either raw string is then cut by the half-away-from-zero rule, so a
// value whose exact digits 16 to 18 read 499|9... may be written rounded up, and one
// reading 500|0... rounded down, only when the 18-digit scaling itself was that close.
std::vector<RawDigits> rawcandidates(long double magnitude) {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%.25Le", magnitude);
    // "d.ddddddddddddddddddddddddde+X": 26 digits, then the decimal exponent.
    if (length < 30 || text[1] != '.' || text[27] != 'e') {
        finding(std::string("unexpected printf output ") + text);
    }
    std::string digits = text[0] + std::string(text + 2, 25);
    const int printfexponent = std::atoi(text + 28);
    const std::uint64_t floor18 = std::strtoull(digits.substr(0, 18).c_str(), nullptr, 10);
    const long tail = std::strtol(digits.substr(18, 8).c_str(), nullptr, 10);
    const int q = printfexponent + 1;

    std::vector<RawDigits> candidates;
    if (tail <= 80000000) candidates.push_back({floor18, q});
    if (tail >= 20000000) candidates.push_back({floor18 + 1, q});
    for (RawDigits& candidate : candidates) {
        if (candidate.digits == kTenToThe18) candidate = {kTenToThe17, candidate.exponent + 1};
    }
    return candidates;
}

Decimal cut(const RawDigits& raw, int precision, std::optional<int> decimals, bool negative) {
    int exponent = raw.exponent;
    long long keep = precision;
    if (decimals) {
        keep = static_cast<long long>(exponent) + *decimals;
        if (keep < 0) return Decimal{};
        keep = std::min<long long>(keep, precision);
    }
    std::string digits;
    if (keep >= 18) {
        digits = std::to_string(raw.digits);
    } else {
        const int dropped = 18 - static_cast<int>(keep);
        std::uint64_t head = raw.digits / poweroften(dropped);
        const std::uint64_t nextdigit = raw.digits / poweroften(dropped - 1) % 10;
        if (nextdigit >= 5) ++head;
        if (head == poweroften(static_cast<int>(keep))) {  // carry out of the first digit
            head = 1;
            exponent += 1;
        }
        if (head != 0) digits = std::to_string(head);
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return Decimal{digits, digits.empty() ? 0 : exponent, negative};
}

}  // namespace

std::string describe(const Decimal& decimal) {
    return std::string(decimal.negative ? "-" : "+") + "0." +
           (decimal.digits.empty() ? "0" : decimal.digits) + "E" + std::to_string(decimal.exponent);
}

std::vector<Decimal> acceptableroundings(long double value, int precision,
                                         std::optional<int> decimals) {
    if (value == 0) return {Decimal{}};
    std::vector<Decimal> roundings;
    for (const RawDigits& raw : rawcandidates(std::fabs(value))) {
        const Decimal rounding = cut(raw, precision, decimals, std::signbit(value));
        if (std::find(roundings.begin(), roundings.end(), rounding) == roundings.end()) {
            roundings.push_back(rounding);
        }
    }
    return roundings;
}

}  // namespace tarvo::fuzz
