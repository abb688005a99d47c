#include "analysis/part_value_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "text/decimal_separator.h"

namespace tarvo {
namespace {

// Each family's units, a factor of 1000 apart, the base unit first.
constexpr std::array<std::string_view, 4> kCapacitanceUnits = {"pF", "nF", "\u00B5F", "mF"};
constexpr std::array<std::string_view, 4> kInductanceUnits = {"nH", "\u00B5H", "mH", "H"};
constexpr std::array<std::string_view, 4> kResistanceUnits = {"\u03A9", "k\u03A9", "M\u03A9", "G\u03A9"};

const std::array<std::string_view, 4>& unitsof(BaseUnit base) {
    switch (base) {
        case BaseUnit::Picofarads: return kCapacitanceUnits;
        case BaseUnit::Nanohenries: return kInductanceUnits;
        case BaseUnit::Ohms: break;
    }
    return kResistanceUnits;
}

// The digits of the value rounded to `digits` significant digits, and the decimal
// exponent of the first of them: 1037.37 to 4 digits gives "1037" and 3. std::to_chars
// rounds the exact binary value correctly and never reads the C locale's decimal point.
struct RoundedDigits {
    std::string digits;
    int exponent;
};

RoundedDigits rounddigits(double magnitude, int digits) {
    char buffer[64];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, digits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = text.find('e');
    RoundedDigits rounded{{}, std::atoi(std::string(text.substr(e + 1)).c_str())};
    for (char c : text.substr(0, e)) {
        if (c != '.') rounded.digits += c;
    }
    return rounded;
}

// The digits with the decimal separator after `integerDigits` of them (zeros added on
// either side as needed), trailing zeros after the separator dropped.
std::string placeseparator(const std::string& digits, int integerDigits) {
    std::string whole;
    std::string fraction;
    if (integerDigits <= 0) {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-integerDigits), '0') + digits;
    } else if (static_cast<std::size_t>(integerDigits) >= digits.size()) {
        whole = digits + std::string(static_cast<std::size_t>(integerDigits) - digits.size(), '0');
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(integerDigits));
        fraction = digits.substr(static_cast<std::size_t>(integerDigits));
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return fraction.empty() ? whole : whole + decimalseparator() + fraction;
}

}  // namespace

BaseUnit baseunit(PartKind kind) {
    return kind == PartKind::Capacitor ? BaseUnit::Picofarads : BaseUnit::Nanohenries;
}

std::string partvaluetext(double value, BaseUnit base, int significantDigits) {
    const auto& units = unitsof(base);
    const std::string baseUnit(units.front());
    if (std::isnan(value)) return "NAN " + baseUnit;
    if (std::isinf(value)) return (value < 0 ? "-INF " : "INF ") + baseUnit;
    if (value == 0) return "0 " + baseUnit;

    const int digits = std::clamp(significantDigits, 1, 17);
    const std::string sign = value < 0 ? "-" : "";
    const RoundedDigits rounded = rounddigits(std::fabs(value), digits);
    const int lastStep = static_cast<int>(units.size()) - 1;
    const int step = std::clamp(rounded.exponent >= 0 ? rounded.exponent / 3 : 0, 0, lastStep);
    const int exponentInUnit = rounded.exponent - 3 * step;
    const std::string unit(units[static_cast<std::size_t>(step)]);
    if (exponentInUnit < -3 || exponentInUnit >= 6) {
        return sign + placeseparator(rounded.digits, 1) + "E" + std::to_string(exponentInUnit) + " " + unit;
    }
    return sign + placeseparator(rounded.digits, exponentInUnit + 1) + " " + unit;
}

std::string designator(PartKind kind, int element) {
    std::string text(1, kind == PartKind::Capacitor ? 'C' : 'L');
    text += std::to_string(element);
    return text;
}

}  // namespace tarvo
