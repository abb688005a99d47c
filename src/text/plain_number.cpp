#include "text/plain_number.h"

#include <array>
#include <charconv>

namespace tarvo {

std::string plainnumber(double value) {
    std::array<char, 32> digits;  // the shortest round trip of a double is at most 24 characters
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), result.ptr);
}

std::string plainsignificant(double value, int digits) {
    std::array<char, 40> text;  // at 17 digits at most 24 characters
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, digits);
    return std::string(text.data(), result.ptr);
}

}  // namespace tarvo
