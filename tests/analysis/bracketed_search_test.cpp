// Brent's maximiser and root finder on functions whose extremes and zeros are known.
#include "analysis/bracketed_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tarvo {
namespace {

struct MaximumRow {
    const char* name;
    double (*function)(double);
    double low;
    double start;
    double high;
    double expectedX;
    double expectedValue;
};

void PrintTo(const MaximumRow& row, std::ostream* out) {
    *out << row.name;
}

const MaximumRow kMaxima[] = {
    {"parabola", [](double x) { return -(x - 2) * (x - 2); }, 0, 1, 5, 2, 0},
    {"sine_from_the_left", [](double x) { return std::sin(x); }, 1, 1.2, 2.5, M_PI / 2, 1},
    {"sine_from_the_right", [](double x) { return std::sin(x); }, 1, 2.4, 2.5, M_PI / 2, 1},
    {"narrow_peak_a_millionth_wide", [](double x) { return 1 / (1 + std::pow((x - 0.3) / 1e-6, 2)); }, 0.29999,
     0.299995, 0.30001, 0.3, 1},
    {"rising_to_the_right_end", [](double x) { return x; }, 0, 0.5, 1, 1, 1},
    {"starting_at_the_right_end", [](double x) { return x * x; }, 0, 1, 1, 1, 1},
    {"falling_from_the_left_end", [](double x) { return -x; }, 0, 0.3, 1, 0, 0},
    {"flat_top_of_a_quartic", [](double x) { return 1 - std::pow(x - 0.7, 4); }, 0, 0.2, 1, 0.7, 1},
};

class MaximiseBracketed : public ::testing::TestWithParam<MaximumRow> {};

TEST_P(MaximiseBracketed, FindsTheMaximumInTheInterval) {
    const MaximumRow& row = GetParam();
    const SearchPoint found =
        maximisebracketed(row.function, row.low, {row.start, row.function(row.start)}, row.high, 1e-10, 1e-14);
    EXPECT_NEAR(found.value, row.expectedValue, 1e-9);
    EXPECT_EQ(found.value, row.function(found.x));
    // A flat top fixes x only to the fourth root of the value's precision.
    EXPECT_NEAR(found.x, row.expectedX, std::string(row.name).find("quartic") == std::string::npos ? 1e-8 : 1e-3);
    EXPECT_GE(found.x, row.low);
    EXPECT_LE(found.x, row.high);
}

INSTANTIATE_TEST_SUITE_P(Functions, MaximiseBracketed, ::testing::ValuesIn(kMaxima),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MaximiseBracketed, NeverEndsBelowItsStart) {
    // Two peaks, 1 at x = 0.2 and 2 at x = 0.8; starting on the higher one keeps it.
    const auto twopeaks = [](double x) {
        return std::exp(-std::pow((x - 0.2) / 0.05, 2)) + 2 * std::exp(-std::pow((x - 0.8) / 0.05, 2));
    };
    const SearchPoint found = maximisebracketed(twopeaks, 0, {0.8, twopeaks(0.8)}, 1, 1e-10, 1e-14);
    EXPECT_NEAR(found.x, 0.8, 1e-8);
    EXPECT_GE(found.value, twopeaks(0.8));
}

struct RootRow {
    const char* name;
    double (*function)(double);
    double a;
    double b;
    double expectedRoot;
};

void PrintTo(const RootRow& row, std::ostream* out) {
    *out << row.name;
}

const RootRow kRoots[] = {
    {"cube_root_of_2", [](double x) { return x * x * x - 2; }, 0, 2, 1.2599210498948731648},
    {"dottie_number", [](double x) { return std::cos(x) - x; }, 0, 1, 0.73908513321516064166},
    {"bracket_given_high_end_first", [](double x) { return std::cos(x) - x; }, 1, 0, 0.73908513321516064166},
    {"steep_step", [](double x) { return std::tanh(1000 * (x - 0.123)); }, 0, 1, 0.123},
    {"zero_at_the_left_end", [](double x) { return x - 3; }, 3, 7, 3},
    {"zero_at_the_right_end", [](double x) { return x * x - 49; }, 3, 7, 7},
    {"flat_crossing_of_a_cubic", [](double x) { return std::pow(x - 0.4, 3); }, 0, 1, 0.4},
    {"large_frequencies", [](double x) { return std::log(x / 1234.5678e3); }, 1e3, 1e7, 1234.5678e3},
};

class FindRootBracketed : public ::testing::TestWithParam<RootRow> {};

TEST_P(FindRootBracketed, FindsTheSignChange) {
    const RootRow& row = GetParam();
    const double root = findrootbracketed(row.function, {row.a, row.function(row.a)}, {row.b, row.function(row.b)},
                                          1e-13, 1e-15);
    // The cubic's sign change is found to the tolerance in x; its value near 0 is tiny.
    EXPECT_NEAR(root, row.expectedRoot, 1e-12 * std::fabs(row.expectedRoot) + 1e-14);
}

INSTANTIATE_TEST_SUITE_P(Functions, FindRootBracketed, ::testing::ValuesIn(kRoots),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo
