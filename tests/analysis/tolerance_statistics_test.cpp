// The statistics of a tolerance run against independent values: the Wilson score interval
// as scipy 1.10 gives it (scipy.stats.binomtest(k, n).proportion_ci(0.95, "wilson")), the
// percentiles as numpy gives them (numpy.percentile, its default linear method), and the
// key histogram's order statistics against the sorted values they were counted from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/tolerance_statistics.h"

namespace tarvo {
namespace {

struct WilsonRow {
    const char* name;
    std::int64_t passed;
    std::int64_t trials;
    double low;   // scipy
    double high;  // scipy
};

constexpr WilsonRow kWilson[] = {
    {"most_pass", 95, 100, 0.8882495307680809, 0.978456320845632},
    {"none_pass_low_end_clamped_to_0", 0, 10, 0.0, 0.27753279986288926},
    {"all_pass_high_end_clamped_to_1", 10, 10, 0.7224672001371109, 1.0},
    {"ten_thousand_trials", 9500, 10000, 0.9455528841569758, 0.9541015173094152},
    {"three_trials", 1, 3, 0.06149194472039626, 0.7923403991979523},
};

class WilsonInterval : public ::testing::TestWithParam<WilsonRow> {};

TEST_P(WilsonInterval, MatchesScipy) {
    const WilsonRow& row = GetParam();
    EXPECT_NEAR(wilsonbound(row.passed, row.trials, -1), row.low, 1e-14);
    EXPECT_NEAR(wilsonbound(row.passed, row.trials, +1), row.high, 1e-14);
}

INSTANTIATE_TEST_SUITE_P(Yields, WilsonInterval, ::testing::ValuesIn(kWilson),
                         [](const auto& info) { return std::string(info.param.name); });

struct PercentileRow {
    const char* name;
    double p;
    double expected;  // numpy.percentile([3.5, -1, 2, 8.25, 0.5, 4, 7], 100·p)
};

constexpr PercentileRow kPercentiles[] = {
    {"smallest_at_0", 0, -1.0},
    {"fifth_between_the_two_smallest", 0.05, -0.5499999999999999},
    {"median_a_sample", 0.5, 3.5},
    {"ninety_fifth_between_the_two_largest", 0.95, 7.874999999999999},
    {"largest_at_1", 1, 8.25},
};

class Percentile : public ::testing::TestWithParam<PercentileRow> {};

TEST_P(Percentile, MatchesNumpyWhateverTheOrder) {
    std::vector<double> values{3.5, -1.0, 2.0, 8.25, 0.5, 4.0, 7.0};
    EXPECT_NEAR(percentile(values, GetParam().p), GetParam().expected, 1e-15);
    std::reverse(values.begin(), values.end());
    EXPECT_NEAR(percentile(values, GetParam().p), GetParam().expected, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Ranks, Percentile, ::testing::ValuesIn(kPercentiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Spread, OfOneValueIsThatValueAndOfNoneIsEmpty) {
    const FigureSpread one = figureSpread({42.0});
    EXPECT_EQ(one.count, 1);
    EXPECT_EQ(one.min, 42.0);
    EXPECT_EQ(one.p5, 42.0);
    EXPECT_EQ(one.p50, 42.0);
    EXPECT_EQ(one.p95, 42.0);
    EXPECT_EQ(one.max, 42.0);
    const FigureSpread none = figureSpread({});
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.max, 0.0);
}

// Powers from 1 to 2^20 counted in 1024 bins: each order statistic lies in the bin of the
// sorted value of that rank, so within one bin's width (in key space) of it.
TEST(EnvelopeHistogram, OrderStatisticsLieInTheBinOfTheSortedValue) {
    std::vector<double> powers;
    for (int i = 0; i < 2000; ++i) powers.push_back(1 + (i * 7919 % 2000) * 524.288);
    const auto [lowest, highest] = std::minmax_element(powers.begin(), powers.end());
    const KeyBins bins(*lowest, *highest, 1024);
    std::vector<std::uint32_t> counts(1024, 0);
    for (double power : powers) ++counts[bins.binof(power)];
    std::vector<double> sorted = powers;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t rank : {std::size_t{0}, std::size_t{99}, std::size_t{1000}, std::size_t{1899}, std::size_t{1999}}) {
        const double estimate = bins.orderstatistic(counts.data(), static_cast<double>(rank), 2000.0, *lowest, *highest);
        EXPECT_EQ(bins.binof(estimate), bins.binof(sorted[rank])) << "rank " << rank;
    }
}

}  // namespace
}  // namespace tarvo
