#pragma once

#include <optional>
#include <string>

// The intermediate of both real writers: the value as 0.d1d2d3... × 10^exponent.
namespace tarvo {

struct DecimalForm {
    std::string digits;  // at most 18 significant digits, no trailing zeros; may be empty
    int exponent = 0;    // q: magnitude = 0.digits × 10^q
    bool negative = false;
    bool infinite = false;
    bool notanumber = false;

    bool operator==(const DecimalForm&) const = default;
};

// Rounds |value| to 18 significant digits (ties to even), then cuts the digit string
// after q + decimals digits, but at most `precision` digits, rounding half away from
// zero. Without `decimals` only the precision cuts.
DecimalForm decimalform(long double value, int precision, std::optional<int> decimals);

}  // namespace tarvo
