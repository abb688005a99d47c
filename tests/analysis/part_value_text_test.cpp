// The value texts of the schematic's labels: four significant digits, the unit in which
// the rounded value reads from 1 to below 1000, trailing zeros dropped. The expected texts
// are written out by hand from the values.
#include "analysis/part_value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/separator_guard.h"

namespace tarvo {
namespace {

using testing::SeparatorGuard;

struct ValueTextCase {
    const char* name;
    double value;
    BaseUnit base;
    int significantDigits;
    const char* separator;
    const char* expected;
};

void PrintTo(const ValueTextCase& row, std::ostream* out) { *out << row.name; }

constexpr double kInfinity = std::numeric_limits<double>::infinity();

const ValueTextCase kValueTexts[] = {
    // The documented 4-element 0.5 dB design: C1 581.174742471189 pF, L2 1037.36780446593 nH,
    // L4 732.306491312452 nH, source 25.2009056071034 ohms.
    {"capacitor_below_1000_pf", 581.174742471189, BaseUnit::Picofarads, 4, ".", "581.2 pF"},
    {"inductor_from_1000_nh_reads_in_uh", 1037.36780446593, BaseUnit::Nanohenries, 4, ".", "1.037 \u00B5H"},
    {"inductor_below_1000_nh", 732.306491312452, BaseUnit::Nanohenries, 4, ".", "732.3 nH"},
    {"source_resistance", 25.2009056071034, BaseUnit::Ohms, 4, ".", "25.2 \u03A9"},
    {"whole_ohms", 50, BaseUnit::Ohms, 4, ".", "50 \u03A9"},
    {"kilohms", 1500, BaseUnit::Ohms, 4, ".", "1.5 k\u03A9"},
    // The unit is chosen after rounding: 999.96 is 1000 to four digits.
    {"rounds_up_into_nf", 999.96, BaseUnit::Picofarads, 4, ".", "1 nF"},
    {"last_value_below_1000_pf", 999.94, BaseUnit::Picofarads, 4, ".", "999.9 pF"},
    {"exactly_1000_pf", 1000, BaseUnit::Picofarads, 4, ".", "1 nF"},
    {"trailing_zeros_dropped", 470, BaseUnit::Picofarads, 4, ".", "470 pF"},
    {"one_decimal_of_nf", 1500, BaseUnit::Picofarads, 4, ".", "1.5 nF"},
    {"rounds_to_four_digits_in_nf", 12345.6, BaseUnit::Picofarads, 4, ".", "12.35 nF"},
    {"microfarads", 2.2e6, BaseUnit::Picofarads, 4, ".", "2.2 \u00B5F"},
    {"millifarads", 4.7e9, BaseUnit::Picofarads, 4, ".", "4.7 mF"},
    {"henries", 1.5e9, BaseUnit::Nanohenries, 4, ".", "1.5 H"},
    {"above_the_largest_unit_stays_in_it", 1.5e12, BaseUnit::Picofarads, 4, ".", "1500 mF"},
    {"last_fixed_value_of_the_largest_unit", 999949e9, BaseUnit::Nanohenries, 4, ".", "999900 H"},
    {"million_of_the_largest_unit_is_scientific", 1e15, BaseUnit::Nanohenries, 4, ".", "1E6 H"},
    {"below_1_keeps_the_base_unit", 0.5, BaseUnit::Picofarads, 4, ".", "0.5 pF"},
    {"four_digits_below_1", 0.0123456, BaseUnit::Picofarads, 4, ".", "0.01235 pF"},
    {"smallest_fixed_value", 0.001, BaseUnit::Picofarads, 4, ".", "0.001 pF"},
    {"below_a_thousandth_is_scientific", 1.5e-5, BaseUnit::Picofarads, 4, ".", "1.5E-5 pF"},
    {"zero", 0, BaseUnit::Picofarads, 4, ".", "0 pF"},
    {"negative", -581.174742471189, BaseUnit::Picofarads, 4, ".", "-581.2 pF"},
    {"three_digits", 1037.36780446593, BaseUnit::Nanohenries, 3, ".", "1.04 \u00B5H"},
    {"six_digits", 1037.36780446593, BaseUnit::Nanohenries, 6, ".", "1.03737 \u00B5H"},
    {"one_digit_rounds_into_the_next_unit", 960, BaseUnit::Picofarads, 1, ".", "1 nF"},
    {"process_separator", 1037.36780446593, BaseUnit::Nanohenries, 4, ",", "1,037 \u00B5H"},
    {"not_a_number", std::nan(""), BaseUnit::Picofarads, 4, ".", "NAN pF"},
    {"infinite", kInfinity, BaseUnit::Nanohenries, 4, ".", "INF nH"},
    {"negative_infinite", -kInfinity, BaseUnit::Ohms, 4, ".", "-INF \u03A9"},
};

class PartValueText : public ::testing::TestWithParam<ValueTextCase> {};

TEST_P(PartValueText, WritesTheRoundedValueInTheUnitThatReadsBest) {
    const ValueTextCase& row = GetParam();
    const SeparatorGuard separator(row.separator);
    EXPECT_EQ(partvaluetext(row.value, row.base, row.significantDigits), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, PartValueText, ::testing::ValuesIn(kValueTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Designator, NamesTheKindAndTheElementNumberFromTheLoad) {
    EXPECT_EQ(designator(PartKind::Capacitor, 1), "C1");
    EXPECT_EQ(designator(PartKind::Inductor, 2), "L2");
    EXPECT_EQ(designator(PartKind::Inductor, 60), "L60");
    EXPECT_EQ(baseunit(PartKind::Capacitor), BaseUnit::Picofarads);
    EXPECT_EQ(baseunit(PartKind::Inductor), BaseUnit::Nanohenries);
}

}  // namespace
}  // namespace tarvo
