// The C-locale number forms: the rows follow the rules of std::to_chars (C++20
// [charconv.to.chars]): the shortest round trip, in fixed or exponent form whichever is
// shorter, fixed on a tie; and with a precision, printf's %g in the "C" locale.
#include "text/plain_number.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/separator_guard.h"

namespace tarvo {
namespace {

struct PlainRow {
    const char* name;
    double value;
    int digits;  // 0: plainnumber, the shortest round trip
    const char* text;
};

void PrintTo(const PlainRow& row, std::ostream* out) { *out << row.name; }

class PlainNumber : public ::testing::TestWithParam<PlainRow> {};

TEST_P(PlainNumber, WritesTheCLocaleFormWhateverTheSeparator) {
    const PlainRow& row = GetParam();
    const testing::SeparatorGuard comma(",");
    EXPECT_EQ(row.digits == 0 ? plainnumber(row.value) : plainsignificant(row.value, row.digits), row.text);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, PlainNumber,
    ::testing::Values(PlainRow{"shortest_round_trip_of_a_tenth", 0.1, 0, "0.1"},
                      PlainRow{"seventeen_digits_where_needed", 0.1 + 0.2, 0, "0.30000000000000004"},
                      PlainRow{"fixed_on_a_tie_of_lengths", 10000, 0, "10000"},
                      PlainRow{"exponent_where_shorter_above", 100000, 0, "1e+05"},
                      PlainRow{"exponent_where_shorter_below", 0.00001, 0, "1e-05"},
                      PlainRow{"negative_fraction", -2.5, 0, "-2.5"},
                      PlainRow{"infinity", -kInfinity, 0, "-inf"},
                      PlainRow{"rounded_to_four_digits", 1234.5678, 4, "1235"},
                      PlainRow{"no_trailing_zeros", 2.5, 4, "2.5"},
                      PlainRow{"exponent_from_ten_to_the_digits", 98766, 4, "9.877e+04"},
                      PlainRow{"fixed_down_to_a_ten_thousandth", 0.0001234, 4, "0.0001234"},
                      PlainRow{"exponent_below_a_ten_thousandth", 0.00001234, 4, "1.234e-05"},
                      PlainRow{"ten_digits_of_a_frequency", 99.4987437106620, 10, "99.49874371"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo
