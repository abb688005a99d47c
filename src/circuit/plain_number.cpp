#include "circuit/plain_number.h"

#include <array>
#include <charconv>

namespace tarvo {

std::string plainnumber(double value) {
    std::array<char, 32> digits;  // the shortest round trip of a double is at most 24 characters
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string(digits.data(), result.ptr);
}

}  // namespace tarvo
