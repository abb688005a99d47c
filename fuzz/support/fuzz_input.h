#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

// Cuts a libFuzzer input into the arguments of one call. Every take returns something
// even when the input is used up (zero bytes, an empty text), so any input is a case.
namespace tarvo::fuzz {

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t takebyte() { return position_ < size_ ? data_[position_++] : 0; }

    // The decimal separator chosen by one byte: the byte itself when it is '.' or ',',
    // so that seed files read naturally; otherwise '.', ',' or the two-byte Arabic
    // decimal separator U+066B by the byte's value, which keeps a separator longer than
    // one byte in play as the locale can supply one.
    std::string takeseparator() {
        const std::uint8_t byte = takebyte();
        if (byte == '.' || byte == ',') return std::string(1, static_cast<char>(byte));
        switch (byte % 3) {
            case 0:
                return ".";
            case 1:
                return ",";
            default:
                return "\xD9\xAB";
        }
    }

    // A value for the writers, chosen by one kind byte:
    //   'D' then a decimal text: the 64-bit real nearest to it (strtod), as the
    //       documented examples define their values;
    //   'L' then a decimal text: the extended real nearest to it (strtold);
    //   'X' then a sign byte, 8 bytes of mantissa and 2 of binary exponent (little
    //       endian): ±mantissa × 2^exponent, any extended value including subnormals,
    //       the largest ones and, beyond the range, infinity;
    //   any other byte, then 8 bytes: the 64-bit real with that bit pattern, NaN and
    //       infinity included.
    long double takevalue() {
        const std::uint8_t kind = takebyte();
        if (kind == 'D') return std::strtod(takerest().c_str(), nullptr);
        if (kind == 'L') return std::strtold(takerest().c_str(), nullptr);
        if (kind == 'X') {
            const bool negative = (takebyte() & 1) != 0;
            const auto mantissa = takeunsigned<std::uint64_t>();
            const auto exponent = static_cast<std::int16_t>(takeunsigned<std::uint16_t>());
            const long double magnitude = std::ldexp(static_cast<long double>(mantissa), exponent);
            return negative ? -magnitude : magnitude;
        }
        const auto bits = takeunsigned<std::uint64_t>();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    std::string takerest() {
        std::string rest(reinterpret_cast<const char*>(data_) + position_, size_ - position_);
        position_ = size_;
        return rest;
    }

  private:
    template <typename Unsigned>
    Unsigned takeunsigned() {
        Unsigned value = 0;
        for (std::size_t byte = 0; byte < sizeof(Unsigned); ++byte) {
            value |= static_cast<Unsigned>(static_cast<Unsigned>(takebyte()) << (8 * byte));
        }
        return value;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

}  // namespace tarvo::fuzz
