// The linear solver behind the Newton steps: each row's solution is chosen first and its
// right-hand side multiplied out by hand, and the singular rows are refused rather than
// answered with values that are not numbers.
#include "synthesis/linear_solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {
namespace {

using Vector = std::vector<long double>;
using Matrix = std::vector<Vector>;

struct SolveRow {
    const char* name;
    Matrix a;
    Vector b;
    std::optional<Vector> x;  // nothing: refused as singular
};

void PrintTo(const SolveRow& row, std::ostream* out) { *out << row.name; }

class SolveLinear : public ::testing::TestWithParam<SolveRow> {};

TEST_P(SolveLinear, GivesTheChosenSolutionOrRefuses) {
    const SolveRow& row = GetParam();
    const std::optional<Vector> x = solvelinear(row.a, row.b);
    ASSERT_EQ(x.has_value(), row.x.has_value());
    if (!x) return;
    ASSERT_EQ(x->size(), row.x->size());
    for (std::size_t k = 0; k < x->size(); ++k) EXPECT_NEAR((*x)[k], (*row.x)[k], 1e-15L) << k;
}

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Systems, SolveLinear,
    ::testing::Values(
        // x = (1, 2, 3): b = (0 + 4 + 3, 1 + 2 + 3, 2 + 2 + 0).
        SolveRow{"zero_first_pivot_is_passed_by_a_row_swap", {{0, 2, 1}, {1, 1, 1}, {2, 1, 0}}, {7, 6, 4},
                 Vector{1, 2, 3}},
        // x = (1/(1 − 1e-20), (1 − 2e-20)/(1 − 1e-20)), both 1 within 1e-19: eliminating with
        // the tiny pivot would give x1 = 1 and then x0 = 0.
        SolveRow{"the_larger_pivot_is_taken", {{1e-20L, 1}, {1, 1}}, {1, 2}, Vector{1, 1}},
        SolveRow{"empty_system", {}, {}, Vector{}},
        // The second row is twice the first: its pivot is eliminated to exactly 0.
        SolveRow{"dependent_rows", {{1, 2}, {2, 4}}, {1, 2}, std::nullopt},
        SolveRow{"pivot_not_a_number", {{kNaN, 1}, {1, 1}}, {1, 1}, std::nullopt},
        // x = 1e8000, beyond the extended range (about 1.2e4932).
        SolveRow{"solution_beyond_the_range", {{1e-4000L}}, {1e4000L}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo
