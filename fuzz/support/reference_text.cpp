#include "reference_text.h"

#include <algorithm>
#include <cstddef>

namespace tarvo::fuzz {
namespace {

// The digits from position `first` on, or none.
std::string digitsfrom(const std::string& digits, std::size_t first) {
    return first < digits.size() ? digits.substr(first) : std::string();
}

// The first `count` digits, padded with zeros up to `count`.
std::string firstdigitspadded(const std::string& digits, std::size_t count) {
    std::string head = digits.substr(0, count);
    head.append(count - head.size(), '0');
    return head;
}

}  // namespace

std::string referencegeneraltext(const Decimal& decimal, int precision,
                                 const std::string& separator) {
    if (decimal.digits.empty()) return "0";
    const std::string sign = decimal.negative ? "-" : "";
    const int q = decimal.exponent;
    if (q >= -3 && q <= precision) {
        if (q <= 0)
            return sign + "0" + separator + std::string(static_cast<std::size_t>(-q), '0') +
                   decimal.digits;
        const auto integerdigits = static_cast<std::size_t>(q);
        const std::string rest = digitsfrom(decimal.digits, integerdigits);
        return sign + firstdigitspadded(decimal.digits, integerdigits) +
               (rest.empty() ? "" : separator + rest);
    }
    const std::string rest = digitsfrom(decimal.digits, 1);
    return sign + decimal.digits.substr(0, 1) + (rest.empty() ? "" : separator + rest) + "E" +
           std::to_string(q - 1);
}

std::string referencefixedtext(const Decimal& decimal, int precision, int decimals,
                               const std::string& separator) {
    const int q = decimal.exponent;
    if (!decimal.digits.empty() && q > precision) {
        return referencegeneraltext(decimal, precision, separator);
    }
    std::string text = decimal.negative ? "-" : "";
    std::size_t written = 0;
    if (q <= 0) {
        text += "0";
    } else {
        written = static_cast<std::size_t>(q);
        text += firstdigitspadded(decimal.digits, written);
    }
    if (decimals > 0) {
        std::string fraction =
            q < 0 ? std::string(static_cast<std::size_t>(std::min(-q, decimals)), '0') : "";
        fraction += digitsfrom(decimal.digits, written);
        fraction.append(static_cast<std::size_t>(decimals) -
                            std::min(fraction.size(), static_cast<std::size_t>(decimals)),
                        '0');
        text += separator + fraction;
    }
    return text;
}

}  // namespace tarvo::fuzz
