// The arithmetic error rules: which conditions raise which message, and that underflow
// and loss of precision stay silent.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

#include "text/checked_arithmetic.h"
#include "text/errors.h"

namespace tarvo {
namespace {

using namespace checked;

constexpr extended kHuge = std::numeric_limits<extended>::max();

struct FailureRow {
    const char* name;
    std::function<void()> operation;
    const char* message;
};

const FailureRow kFailures[] = {
    {"nonzero_divided_by_zero", [] { divide(1, 0); }, message::kDivisionByZero},
    {"negative_divided_by_negative_zero", [] { divide(-1, -0.0L); }, message::kDivisionByZero},
    {"zero_divided_by_zero", [] { divide(0, 0); }, message::kInvalidOperation},
    {"log_of_zero", [] { naturallog(0); }, message::kDivisionByZero},
    {"log_of_negative", [] { naturallog(-1); }, message::kInvalidOperation},
    {"root_of_negative", [] { squareroot(-1e-30L); }, message::kInvalidOperation},
    {"product_beyond_extended", [] { multiply(kHuge, 2); }, message::kOverflow},
    {"sum_beyond_extended", [] { add(kHuge, kHuge); }, message::kOverflow},
    {"difference_beyond_extended", [] { subtract(-kHuge, kHuge); }, message::kOverflow},
    {"quotient_beyond_extended", [] { divide(kHuge, 0.5L); }, message::kOverflow},
    {"exponential_beyond_extended", [] { exponential(12000); }, message::kOverflow},
    {"store_beyond_double", [] { store(1e309L); }, message::kOverflow},
    {"store_negative_beyond_double", [] { store(-1e309L); }, message::kOverflow},
};

class ArithmeticFailure : public ::testing::TestWithParam<FailureRow> {};

TEST_P(ArithmeticFailure, RaisesTheMessage) {
    try {
        GetParam().operation();
        FAIL() << "no error";
    } catch (const ArithmeticError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ArithmeticFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArithmeticSilent, UnderflowAndPrecisionLossRaiseNothing) {
    EXPECT_EQ(exponential(-20000), 0);
    EXPECT_EQ(store(1e-400L), 0);
    EXPECT_EQ(store(std::numeric_limits<double>::denorm_min()), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(multiply(1e-4000L, 1e-4000L), 0);
    EXPECT_EQ(divide(1, 3), 1.0L / 3.0L);
    // A value just above the largest double that rounds down to it stores fine.
    EXPECT_EQ(store(static_cast<extended>(DBL_MAX) * (1 + 0x1p-60L)), DBL_MAX);
    EXPECT_EQ(squareroot(-0.0L), 0);
}

TEST(ArithmeticSine, HugeArgumentsGiveZero) {
    EXPECT_EQ(sine(0x1p63L), 0);
    EXPECT_EQ(sine(-0x1p64L), 0);
    EXPECT_NE(sine(0x1p62L), 0);
    EXPECT_EQ(sine(0), 0);
}

TEST(ArithmeticPrecision, CarriesTheExtendedMantissa) {
    // 1 + 2^-63 is representable in extended but not in double.
    EXPECT_NE(add(1, 0x1p-63L), 1.0L);
    EXPECT_EQ(store(add(1, 0x1p-63L)), 1.0);
}

}  // namespace
}  // namespace tarvo
