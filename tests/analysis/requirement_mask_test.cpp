// The requirement mask: each measured figure against the closed form of a lossless design
// and against a dense sweep of lossy and standard-value ones; the defaults that follow the
// design; the checks of a mask; the verdict.
#include "analysis/requirement_mask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "analysis/ladder_response.h"
#include "analysis/standard_values.h"
#include "support/designed_ladder.h"
#include "support/lone_parts.h"
#include "support/thrown_message.h"

namespace tarvo {
namespace {

using testing::islowpass;

using testing::designedladder;
using testing::DesignInput;

constexpr double kThreeDb = 3.0102999566398119521;  // 10·log10(2)
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The lossless attenuation of a design with the 3 dB cutoff fc at frequency f, by the
// textbook closed form: Butterworth 10·log10(1 + x^2N); Chebyshev 10·log10(1 + ε²·T_N(x·r)²)
// with ε² = 10^(ripple/10) − 1, r = cosh(arcosh(1/ε)/N) and T_N(y) = cosh(N·arcosh y);
// x = f/fc for a low pass and fc/f for a high pass. In long double, for the 60-element
// attenuations of hundreds of dB.
double textbookattenuationdb(int n, double rippleDb, bool lowpass, double cutoffMhz, double frequencyMhz) {
    const long double x = lowpass ? static_cast<long double>(frequencyMhz) / cutoffMhz
                                  : static_cast<long double>(cutoffMhz) / frequencyMhz;
    if (rippleDb <= 0) return static_cast<double>(10 * std::log10(1 + std::pow(x, 2.0L * n)));
    const long double e2 = std::pow(10.0L, rippleDb / 10.0L) - 1;
    const long double r = std::cosh(std::acosh(1 / std::sqrt(e2)) / n);
    const long double t = std::cosh(n * std::acosh(x * r));
    return static_cast<double>(10 * std::log10(1 + e2 * t * t));
}

// The ripple the design's table really has: it divides by 8.68589 where 20/ln 10 is
// 8.6858896381, so its ε is that of a ripple 4.17e-8 smaller.
double designripple(double rippleDb) {
    return rippleDb * (20 / std::log(10.0)) / 8.68589;
}

struct LosslessRow {
    DesignInput design;
    int n;
    double rippleDb;
};

void PrintTo(const LosslessRow& row, std::ostream* out) {
    *out << row.design.name;
}

const LosslessRow kLossless[] = {
    {{"butterworth_1_low_pass", "1", "0", true, true, {}}, 1, 0},
    {{"butterworth_2_high_pass", "2", "0", false, false, {}}, 2, 0},
    {{"butterworth_7_low_pass_series_first", "7", "0", false, true, {}}, 7, 0},
    {{"butterworth_60_high_pass", "60", "0", true, false, {}}, 60, 0},
    {{"butterworth_60_low_pass", "60", "0", true, true, {}}, 60, 0},
    {{"chebyshev_1_low_pass_0_5_db", "1", "0.5", true, true, {}}, 1, 0.5},
    {{"chebyshev_3_high_pass_0_1_db", "3", "0.1", false, false, {}}, 3, 0.1},
    {{"chebyshev_4_even_low_pass_0_5_db", "4", "0.5", true, true, {}}, 4, 0.5},
    {{"chebyshev_8_even_high_pass_1_db", "8", "1", true, false, {}}, 8, 1},
    {{"chebyshev_9_low_pass_3_db", "9", "3", false, true, {}}, 9, 3},
    {{"chebyshev_15_high_pass_0_01_db", "15", "0.01", false, false, {}}, 15, 0.01},
    {{"chebyshev_30_even_low_pass_0_1_db", "30", "0.1", false, true, {}}, 30, 0.1},
    {{"chebyshev_59_low_pass_0_1_db", "59", "0.1", true, true, {}}, 59, 0.1},
    {{"chebyshev_60_even_low_pass_0_5_db", "60", "0.5", true, true, {}}, 60, 0.5},
    {{"chebyshev_60_even_high_pass_0_01_db", "60", "0.01", false, false, {}}, 60, 0.01},
    {{"chebyshev_59_high_pass_1_db_at_75_ohms_2_ghz", "59", "1", true, false, {}, "2000", "75"}, 59, 1},
};

class LosslessFigures : public ::testing::TestWithParam<LosslessRow> {};

// Mask: the passband edge at the ripple cutoff (the 3 dB cutoff for Butterworth), the
// stopband edge at twice the cutoff (half for a high pass). Then the passband loss is the
// ripple (10·log10(2) for Butterworth, at the edge), the 3 dB cutoff the cutoff entered,
// the stopband attenuation the closed form there, and, as a lossless ladder has
// |S11|² = 1 − |S21|², the worst return loss −10·log10(1 − 10^(−L/10)) for that loss L.
TEST_P(LosslessFigures, MatchTheClosedForms) {
    const LosslessRow& row = GetParam();
    const Ladder ladder = designedladder(row.design);
    const double cutoffMhz = std::stod(row.design.cutoffMhz);
    const bool lowpass = row.design.lowpass;
    const double stopEdgeMhz = lowpass ? 2 * cutoffMhz : cutoffMhz / 2;
    const MaskFigures figures = measuremask(ladder, {ladder.rippleCutoffMhz, 1, stopEdgeMhz, 1, {}});

    const double passLossDb = row.rippleDb > 0 ? designripple(row.rippleDb) : kThreeDb;
    EXPECT_NEAR(figures.passbandLossDb, passLossDb, 1e-9);
    ASSERT_TRUE(figures.cutoff3dbMhz);
    EXPECT_NEAR(*figures.cutoff3dbMhz, cutoffMhz, 1e-6 * cutoffMhz);
    const double stopDb = textbookattenuationdb(row.n, row.rippleDb, lowpass, cutoffMhz, stopEdgeMhz);
    EXPECT_NEAR(figures.stopbandAttenuationDb, stopDb, 1e-5 + 1e-9 * stopDb);
    EXPECT_NEAR(figures.returnLossMinDb, -10 * std::log10(1 - std::pow(10.0, -passLossDb / 10)), 1e-8);
}

INSTANTIATE_TEST_SUITE_P(Designs, LosslessFigures, ::testing::ValuesIn(kLossless),
                         [](const auto& info) { return std::string(info.param.design.name); });

// A dense sweep: `points` frequencies over the passband, evenly spaced in f for a low pass
// and in 1/f for a high pass (where a high pass's ripples are evenly spread like a low
// pass's in f), and as many from the passband edge to the stopband edge for the 3 dB
// crossing, interpolated linearly between the two samples around it.
struct DenseSweep {
    double passbandLossDb = -kInfinity;
    double largestS11Db = -kInfinity;
    std::optional<double> cutoff3dbMhz;
};

DenseSweep densesweep(const Ladder& ladder, const RequirementMask& mask, int points) {
    const LadderResponse response(ladder);
    DenseSweep sweep;
    const double edge = mask.passEdgeMhz;
    for (int i = 0; i < points; ++i) {
        const double t = static_cast<double>(i) / (points - 1);
        double f = islowpass(ladder) ? edge * t : 1 / (1 / edge + t * (1 / (10 * edge) - 1 / edge));
        if (i == points - 1) f = islowpass(ladder) ? edge : 10 * edge;
        if (i == 0 && !islowpass(ladder)) f = edge;
        const ResponsePoint point = response.at(f);
        sweep.passbandLossDb = std::max(sweep.passbandLossDb, -point.s21Db);
        sweep.largestS11Db = std::max(sweep.largestS11Db, point.s11Db);
    }
    double previousMhz = edge;
    double previousDb = -response.at(edge).s21Db;
    if (previousDb > kThreeDb || -response.at(mask.stopEdgeMhz).s21Db < kThreeDb) return sweep;
    for (int i = 1; i < points; ++i) {
        const double f = edge + (mask.stopEdgeMhz - edge) * static_cast<double>(i) / (points - 1);
        const double lossDb = -response.at(f).s21Db;
        if (lossDb >= kThreeDb) {
            sweep.cutoff3dbMhz = previousMhz + (f - previousMhz) * (kThreeDb - previousDb) / (lossDb - previousDb);
            break;
        }
        previousMhz = f;
        previousDb = lossDb;
    }
    return sweep;
}

struct DenseRow {
    DesignInput design;
    StandardValueChoice choice;
    double passEdgeFactor;  // times the ripple cutoff
    double stopEdgeFactor;  // times the 3 dB cutoff
    bool expectCutoff;
};

void PrintTo(const DenseRow& row, std::ostream* out) {
    *out << row.design.name;
}

const DenseRow kDense[] = {
    {{"chebyshev_5_low_pass_q50", "5", "0.1", true, true, 50}, {}, 1, 2, true},
    {{"chebyshev_6_even_high_pass_q50", "6", "0.5", false, false, 50}, {}, 1, 0.5, true},
    {{"butterworth_9_low_pass_q50", "9", "0", false, true, 50}, {}, 0.9, 2, true},
    {{"chebyshev_60_low_pass_q50", "60", "0.1", true, true, 50}, {}, 1, 2, false},
    {{"chebyshev_60_low_pass_q250_pass_edge_inside", "60", "0.01", true, true, 250}, {}, 0.9, 1.5, true},
    {{"chebyshev_40_high_pass_q250", "40", "0.5", true, false, 250}, {}, 1, 0.5, false},
    {{"chebyshev_7_low_pass_q50_e24_e12", "7", "0.1", true, true, 50}, {ESeries::E24, ESeries::E12}, 1, 2, true},
    {{"chebyshev_7_high_pass_q50_e6_e6", "7", "0.5", false, false, 50}, {ESeries::E6, ESeries::E6}, 1, 0.5, true},
    {{"chebyshev_20_low_pass_q250_e96_e192", "20", "0.1", false, true, 250}, {ESeries::E96, ESeries::E192}, 1, 2,
     true},
    {{"chebyshev_25_high_pass_q250_e48_e24", "25", "0.5", true, false, 250}, {ESeries::E48, ESeries::E24}, 1.3, 0.5,
     true},
    // 3 dB of ripple and Q 200: ripple peaks pass 10·log10(2) dB (3.18 dB at 0.9 × the
    // ripple cutoff of the low pass; 3.075 dB at 1.41 × and 3.017 dB at 2.61 × it for the
    // high pass), so the first crossing from these passband edges lies on a ripple.
    {{"chebyshev_7_low_pass_3_db_q200_crosses_on_a_ripple", "7", "3", true, true, 200}, {}, 0.75, 2, true},
    {{"chebyshev_8_high_pass_3_db_q200_crosses_on_a_ripple", "8", "3", true, false, 200}, {}, 2, 0.5, true},
    {{"chebyshev_8_high_pass_3_db_q200_crosses_on_a_low_ripple", "8", "3", true, false, 200}, {}, 3, 0.5, true},
};

class DenseSweepFigures : public ::testing::TestWithParam<DenseRow> {};

// The sweep's extremes are samples of the true ones, so they are lower bounds: each figure
// must be at or beyond the sweep's (to rounding) and within 0.001 dB of it.
TEST_P(DenseSweepFigures, AgreeWithinAThousandthOfADecibel) {
    const DenseRow& row = GetParam();
    const Ladder ideal = designedladder(row.design);
    const Ladder ladder = standardladder(ideal, row.choice);
    const RequirementMask mask{ideal.rippleCutoffMhz * row.passEdgeFactor, 1,
                               ideal.cutoffMhz * row.stopEdgeFactor, 1, {}};
    const MaskFigures figures = measuremask(ladder, mask);
    const DenseSweep sweep = densesweep(ladder, mask, 200001);

    EXPECT_GE(figures.passbandLossDb, sweep.passbandLossDb - 1e-9);
    EXPECT_LE(figures.passbandLossDb - sweep.passbandLossDb, 0.001);
    EXPECT_GE(-figures.returnLossMinDb, sweep.largestS11Db - 1e-9);
    EXPECT_LE(-figures.returnLossMinDb - sweep.largestS11Db, 0.001);
    EXPECT_NEAR(figures.stopbandAttenuationDb, -responseat(ladder, mask.stopEdgeMhz).s21Db, 1e-12);
    ASSERT_EQ(figures.cutoff3dbMhz.has_value(), row.expectCutoff);
    ASSERT_EQ(sweep.cutoff3dbMhz.has_value(), row.expectCutoff);
    if (row.expectCutoff) {
        EXPECT_NEAR(*figures.cutoff3dbMhz, *sweep.cutoff3dbMhz, 1e-6 * *sweep.cutoff3dbMhz);
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, DenseSweepFigures, ::testing::ValuesIn(kDense),
                         [](const auto& info) { return std::string(info.param.design.name); });

struct NoCutoffRow {
    const char* name;
    bool lowpass;
    double passEdgeMhz;
    double stopEdgeMhz;
};

// A 5-element Butterworth at 10 MHz: 3 dB at 10 MHz exactly.
class NoCutoff : public ::testing::TestWithParam<NoCutoffRow> {};

TEST_P(NoCutoff, WhenTheLossDoesNotCross3DbBetweenTheEdges) {
    const NoCutoffRow& row = GetParam();
    const Ladder ladder = designedladder({row.name, "5", "0", true, row.lowpass, {}});
    EXPECT_FALSE(measuremask(ladder, {row.passEdgeMhz, 1, row.stopEdgeMhz, 1, {}}).cutoff3dbMhz);
}

INSTANTIATE_TEST_SUITE_P(Edges, NoCutoff,
                         ::testing::Values(NoCutoffRow{"low_pass_already_above_at_the_pass_edge", true, 10.5, 20},
                                           NoCutoffRow{"low_pass_still_below_at_the_stop_edge", true, 5, 9.5},
                                           NoCutoffRow{"high_pass_already_above_at_the_pass_edge", false, 9.5, 5},
                                           NoCutoffRow{"high_pass_still_below_at_the_stop_edge", false, 20, 10.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeasureMask, FindsTheCrossingAtThePassbandEdgeItself) {
    const Ladder ladder = designedladder({"butterworth_5", "5", "0", true, true, {}});
    const std::optional<double> cutoff = measuremask(ladder, {10, 1, 20, 1, {}}).cutoff3dbMhz;
    ASSERT_TRUE(cutoff);
    EXPECT_NEAR(*cutoff, 10, 1e-9);
}

TEST(MeasureMask, RefusesAnEmptyLadderAndABadMask) {
    Ladder empty;
    empty.sourceOhms = empty.loadOhms = 50;
    empty.cutoffMhz = empty.rippleCutoffMhz = 10;
    const auto message = [](const Ladder& ladder, const RequirementMask& mask) -> std::string {
        return testing::thrownmessage<AnalysisError>([&] { measuremask(ladder, mask); });
    };
    EXPECT_EQ(message(empty, {10, 1, 20, 40, {}}), "The design has no elements to measure");
    const Ladder ladder = designedladder({"chebyshev_5", "5", "0.1", true, true, 50});
    EXPECT_EQ(message(ladder, {10, 1, 5, 40, {}}), "The stopband edge must be above the passband edge for a low pass");
    EXPECT_EQ(message(ladder, {10, 1, 20, 40, {}}), "accepted");
}

struct CheckRow {
    const char* name;
    RequirementMask mask;
    bool lowpass;
    const char* message;  // nullptr: accepted
};

void PrintTo(const CheckRow& row, std::ostream* out) {
    *out << row.name;
}

const CheckRow kChecks[] = {
    {"low_pass_accepted", {10, 1, 20, 40, 10}, true, nullptr},
    {"high_pass_accepted", {10, 1, 5, 40, {}}, false, nullptr},
    {"zero_losses_accepted", {10, 0, 20, 0, 0}, true, nullptr},
    {"negative_pass_edge", {-10, 1, 20, 40, {}}, true, "The passband edge must be above 0 MHz"},
    {"zero_pass_edge", {0, 1, 20, 40, {}}, true, "The passband edge must be above 0 MHz"},
    {"zero_stop_edge", {10, 1, 0, 40, {}}, false, "The stopband edge must be above 0 MHz"},
    {"not_a_number_pass_edge", {kNaN, 1, 20, 40, {}}, true, "The passband edge must be a number"},
    {"infinite_stop_edge", {10, 1, kInfinity, 40, {}}, true, "The stopband edge must be a number"},
    {"negative_pass_loss", {10, -0.5, 20, 40, {}}, true, "The largest passband loss must not be negative"},
    {"not_a_number_pass_loss", {10, kNaN, 20, 40, {}}, true, "The largest passband loss must be a number"},
    {"negative_stop_attenuation", {10, 1, 20, -40, {}}, true,
     "The smallest stopband attenuation must not be negative"},
    {"infinite_stop_attenuation", {10, 1, 20, kInfinity, {}}, true,
     "The smallest stopband attenuation must be a number"},
    {"negative_return_loss", {10, 1, 20, 40, -10}, true, "The smallest return loss must not be negative"},
    {"not_a_number_return_loss", {10, 1, 20, 40, kNaN}, true, "The smallest return loss must be a number"},
    {"low_pass_stop_edge_below", {10, 1, 5, 40, {}}, true,
     "The stopband edge must be above the passband edge for a low pass"},
    {"low_pass_stop_edge_at_the_pass_edge", {10, 1, 10, 40, {}}, true,
     "The stopband edge must be above the passband edge for a low pass"},
    {"high_pass_stop_edge_above", {10, 1, 20, 40, {}}, false,
     "The stopband edge must be below the passband edge for a high pass"},
    {"high_pass_stop_edge_at_the_pass_edge", {10, 1, 10, 40, {}}, false,
     "The stopband edge must be below the passband edge for a high pass"},
};

class CheckMask : public ::testing::TestWithParam<CheckRow> {};

TEST_P(CheckMask, RefusesWithAMessageForTheUser) {
    const CheckRow& row = GetParam();
    try {
        checkmask(row.mask, row.lowpass ? BandType::LowPass : BandType::HighPass);
        EXPECT_EQ(row.message, nullptr) << "accepted";
    } catch (const AnalysisError& error) {
        ASSERT_NE(row.message, nullptr) << error.what();
        EXPECT_STREQ(error.what(), row.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Masks, CheckMask, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Passband, RunsFromZeroForALowPassAndToTenTimesTheEdgeForAHighPass) {
    const Band low = passband(designedladder({"lp", "3", "0.1", true, true, {}}), 12.5);
    EXPECT_EQ(low.lowMhz, 0);
    EXPECT_EQ(low.highMhz, 12.5);
    const Band high = passband(designedladder({"hp", "3", "0.1", true, false, {}}), 12.5);
    EXPECT_EQ(high.lowMhz, 12.5);
    EXPECT_EQ(high.highMhz, 125);
}

struct DefaultRow {
    DesignInput design;
    int n;
    double rippleDb;
};

void PrintTo(const DefaultRow& row, std::ostream* out) {
    *out << row.design.name;
}

class DefaultMask : public ::testing::TestWithParam<DefaultRow> {};

// Lossless, so the defaults have closed forms: the passband edge at the ripple cutoff,
// where the loss is the ripple (10·log10(2) for Butterworth); the stopband edge at twice
// the cutoff (half for a high pass), with the closed-form attenuation there less 3 dB.
TEST_P(DefaultMask, FollowsTheDesign) {
    const DefaultRow& row = GetParam();
    const Ladder ladder = designedladder(row.design);
    const double cutoffMhz = std::stod(row.design.cutoffMhz);
    const std::optional<RequirementMask> mask = defaultmask(ladder);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->passEdgeMhz, ladder.rippleCutoffMhz);
    if (row.rippleDb <= 0) {
        EXPECT_EQ(mask->passEdgeMhz, cutoffMhz);
    }
    const double stopEdgeMhz = row.design.lowpass ? 2 * cutoffMhz : cutoffMhz / 2;
    EXPECT_EQ(mask->stopEdgeMhz, stopEdgeMhz);
    const double passLossDb = row.rippleDb > 0 ? designripple(row.rippleDb) : kThreeDb;
    EXPECT_NEAR(mask->passLossMaxDb, passLossDb + 0.5, 1e-9);
    const double stopDb = textbookattenuationdb(row.n, row.rippleDb, row.design.lowpass, cutoffMhz, stopEdgeMhz);
    EXPECT_NEAR(mask->stopAttenuationMinDb, stopDb - 3, 1e-5);
    EXPECT_FALSE(mask->returnLossMinDb);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, DefaultMask,
    ::testing::Values(DefaultRow{{"chebyshev_5_low_pass", "5", "0.1", true, true, {}}, 5, 0.1},
                      DefaultRow{{"chebyshev_6_high_pass", "6", "0.5", false, false, {}, "250"}, 6, 0.5},
                      DefaultRow{{"butterworth_3_low_pass", "3", "0", true, true, {}}, 3, 0},
                      DefaultRow{{"butterworth_60_high_pass", "60", "0", false, false, {}}, 60, 0}),
    [](const auto& info) { return std::string(info.param.design.name); });

TEST(DefaultMask, AddsTheInductorLossesToTheOwnPassbandLoss) {
    const Ladder lossy = designedladder({"chebyshev_5_q50", "5", "0.1", true, true, 50});
    const std::optional<RequirementMask> mask = defaultmask(lossy);
    ASSERT_TRUE(mask);
    const MaskFigures own = measuremask(lossy, {lossy.rippleCutoffMhz, 0, 20, 0, {}});
    EXPECT_EQ(mask->passLossMaxDb, own.passbandLossDb + 0.5);
    EXPECT_EQ(mask->stopAttenuationMinDb, own.stopbandAttenuationDb - 3);
    // At Q 50 the losses add tenths of a dB to the 0.1 dB ripple.
    EXPECT_GT(mask->passLossMaxDb, designripple(0.1) + 0.5 + 0.1);
}

TEST(DefaultMask, KeepsEveryFigureGiven) {
    const Ladder ladder = designedladder({"chebyshev_5", "5", "0.1", true, true, 50});
    const MaskEntries all{12, 0.25, 18, 33, 15};
    EXPECT_EQ(defaultmask(ladder, all), (RequirementMask{12, 0.25, 18, 33, 15}));
}

TEST(DefaultMask, MeasuresTheDefaultsAtTheEdgesGiven) {
    // Butterworth 5 at 10 MHz, lossless: 1.5 × the cutoff gives 10·log10(1 + 1.5^10) dB,
    // and a passband to 8 MHz loses 10·log10(1 + 0.8^10) dB at its edge.
    const Ladder ladder = designedladder({"butterworth_5", "5", "0", true, true, {}});
    const std::optional<RequirementMask> mask = defaultmask(ladder, {8, {}, 15, {}, {}});
    ASSERT_TRUE(mask);
    EXPECT_NEAR(mask->passLossMaxDb, 10 * std::log10(1 + std::pow(0.8, 10)) + 0.5, 1e-9);
    EXPECT_NEAR(mask->stopAttenuationMinDb, 10 * std::log10(1 + std::pow(1.5, 10)) - 3, 1e-9);
}

TEST(DefaultMask, NeverAsksForANegativeAttenuation) {
    // A stopband edge at 6 MHz sees 10·log10(1 + 0.6^10) = 0.026 dB: less 3 dB is below 0.
    const Ladder ladder = designedladder({"butterworth_5", "5", "0", true, true, {}});
    const std::optional<RequirementMask> mask = defaultmask(ladder, {5, {}, 6, {}, {}});
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->stopAttenuationMinDb, 0);
}

TEST(DefaultMask, IsNothingForALadderWithoutElements) {
    Ladder empty;
    empty.sourceOhms = empty.loadOhms = 50;
    empty.cutoffMhz = empty.rippleCutoffMhz = 10;
    EXPECT_EQ(defaultmask(empty), std::nullopt);
    EXPECT_EQ(defaultmask(empty, {-1, {}, {}, {}, {}}), std::nullopt);
}

TEST(DefaultMask, RefusesEntriesThatMakeNoMask) {
    const Ladder lowpass = designedladder({"chebyshev_5", "5", "0.1", true, true, {}});
    const Ladder highpass = designedladder({"chebyshev_5_hp", "5", "0.1", true, false, {}});
    const auto message = [](const Ladder& ladder, const MaskEntries& entries) -> std::string {
        return testing::thrownmessage<AnalysisError>([&] { defaultmask(ladder, entries); });
    };
    EXPECT_EQ(message(lowpass, {{}, {}, 8, {}, {}}), "The stopband edge must be above the passband edge for a low pass");
    EXPECT_EQ(message(lowpass, {25, {}, {}, {}, {}}), "The stopband edge must be above the passband edge for a low pass");
    EXPECT_EQ(message(highpass, {{}, {}, 12, {}, {}}), "The stopband edge must be below the passband edge for a high pass");
    EXPECT_EQ(message(lowpass, {{}, -1, {}, {}, {}}), "The largest passband loss must not be negative");
    EXPECT_EQ(message(lowpass, {{}, {}, {}, kNaN, {}}), "The smallest stopband attenuation must be a number");
    EXPECT_EQ(message(lowpass, {{}, {}, {}, {}, -3}), "The smallest return loss must not be negative");
    EXPECT_EQ(message(lowpass, {0, {}, {}, {}, {}}), "The passband edge must be above 0 MHz");
    EXPECT_EQ(message(lowpass, {{}, {}, {}, {}, 12}), "accepted");
}

struct VerdictRow {
    const char* name;
    MaskFigures figures;
    RequirementMask mask;
    double passMarginDb;
    double stopMarginDb;
    std::optional<double> returnMarginDb;
    bool passes[3];  // passband loss, stopband attenuation, return loss
    bool overall;
};

void PrintTo(const VerdictRow& row, std::ostream* out) {
    *out << row.name;
}

const VerdictRow kVerdicts[] = {
    {"all_inside", {0.6, 10, 45, 12}, {10, 1, 20, 40, 10}, 0.4, 5, 2, {true, true, true}, true},
    {"without_a_return_loss_limit", {0.6, 10, 45, 3}, {10, 1, 20, 40, {}}, 0.4, 5, {}, {true, true, false}, true},
    {"passband_loss_too_high", {1.25, 10, 45, 12}, {10, 1, 20, 40, 10}, -0.25, 5, 2, {false, true, true}, false},
    {"stopband_attenuation_too_low", {0.5, 10, 38, 12}, {10, 1, 20, 40, 10}, 0.5, -2, 2, {true, false, true}, false},
    {"return_loss_too_low", {0.5, 10, 45, 9.5}, {10, 1, 20, 40, 10}, 0.5, 5, -0.5, {true, true, false}, false},
    {"exactly_at_every_limit", {1, 10, 40, 10}, {10, 1, 20, 40, 10}, 0, 0, 0, {true, true, true}, true},
    {"every_figure_outside", {2, 10, 30, 5}, {10, 1, 20, 40, 10}, -1, -10, -5, {false, false, false}, false},
    {"no_3_db_cutoff_is_not_judged", {0.5, {}, 45, 12}, {10, 1, 20, 40, {}}, 0.5, 5, {}, {true, true, false}, true},
};

class JudgeMask : public ::testing::TestWithParam<VerdictRow> {};

TEST_P(JudgeMask, GivesEachFigureItsMarginAndPassesWhenAllPass) {
    const VerdictRow& row = GetParam();
    const MaskVerdict verdict = judgemask(row.figures, row.mask);
    EXPECT_DOUBLE_EQ(verdict.passbandLoss.marginDb, row.passMarginDb);
    EXPECT_EQ(verdict.passbandLoss.pass, row.passes[0]);
    EXPECT_DOUBLE_EQ(verdict.stopbandAttenuation.marginDb, row.stopMarginDb);
    EXPECT_EQ(verdict.stopbandAttenuation.pass, row.passes[1]);
    ASSERT_EQ(verdict.returnLoss.has_value(), row.returnMarginDb.has_value());
    if (row.returnMarginDb) {
        EXPECT_DOUBLE_EQ(verdict.returnLoss->marginDb, *row.returnMarginDb);
        EXPECT_EQ(verdict.returnLoss->pass, row.passes[2]);
    }
    EXPECT_EQ(verdict.pass, row.overall);
}

INSTANTIATE_TEST_SUITE_P(Figures, JudgeMask, ::testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JudgeMask, FailsAFigureThatIsNotANumber) {
    const MaskVerdict verdict = judgemask({kNaN, 10, 45, 12}, {10, 1, 20, 40, 10});
    EXPECT_FALSE(verdict.passbandLoss.pass);
    EXPECT_FALSE(verdict.pass);
}

}  // namespace
}  // namespace tarvo
