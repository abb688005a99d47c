// Finished ladders from the synthesis library:
// - low and high pass against the main window's designs, element by element, which calc
//   computes apart (for Chebyshev with its β of ripple/8.68589, see prototype_test.cpp);
// - band pass and band stop through the analysis's exact response against the prototype's
//   closed form at the mapped frequency: a lossless ladder's |S21|² at f equals the
//   prototype's at Ω = |f/f0 − f0/f|·f0/(f2 − f1) (band stop: 1/Ω), 3 dB at both edges;
// - one band pass and one band stop worked by hand from the transformation's formulas.
#include "synthesis/denormalise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/ladder.h"
#include "analysis/ladder_response.h"
#include "support/designed_ladder.h"
#include "support/lone_parts.h"
#include "synthesis/synthesis_error.h"
#include "support/thrown_message.h"

namespace tarvo {
namespace {

using testing::designedstate;
using testing::lonekind;
using testing::lonevalue;

constexpr double kThreeDb = -3.0102999566398120;

struct MainWindowRow {
    testing::DesignInput design;
};

void PrintTo(const MainWindowRow& row, std::ostream* out) { *out << row.design.name; }

class MainWindowDesign : public ::testing::TestWithParam<MainWindowRow> {};

// The synthesis's ladder for the same texts, and for a Chebyshev the factor by which the
// main window's elements stand from it: calc's table is that of a ripple 4.17e-8 lower,
// scaled by the cutoff ratio of the entered ripple.
TEST_P(MainWindowDesign, EqualsElementByElement) {
    const testing::DesignInput& input = GetParam().design;
    const TDesignState state = designedstate(input);
    const Ladder seed = ladderfromdesign(state, std::nullopt);

    const long double ripple = std::stold(input.rippleDb);
    const Family family = ripple == 0 ? Family::Butterworth : Family::Chebyshev;
    const long double seedRipple = ripple * (20 / std::log(10.0L)) / 8.68589L;
    const LowPassPrototype prototype = lowpassprototype({family, std::stoi(input.elementCount), seedRipple, 0});
    const LowPassPrototype entered = lowpassprototype({family, std::stoi(input.elementCount), ripple, 0});
    const LadderRequest request{{input.lowpass ? BandType::LowPass : BandType::HighPass, std::stod(input.cutoffMhz), {}},
                                std::stod(input.loadOhms), input.parallel, std::nullopt};
    const Ladder ladder = denormalise(prototype, request);
    // Element values go as g·ratio for a low pass and 1/(g·ratio) for a high pass.
    const long double ratio = (1 / entered.passEdge) / (1 / prototype.passEdge);
    const long double scale = input.lowpass ? ratio : 1 / ratio;

    ASSERT_EQ(ladder.branches.size(), seed.branches.size());
    for (std::size_t k = 0; k < ladder.branches.size(); ++k) {
        EXPECT_EQ(ladder.branches[k].kind, seed.branches[k].kind) << k + 1;
        EXPECT_EQ(ladder.branches[k].shunt, seed.branches[k].shunt) << k + 1;
        const double expected = static_cast<double>(lonevalue(ladder.branches[k]) * scale);
        EXPECT_NEAR(lonevalue(seed.branches[k]), expected, 1e-12 * expected) << k + 1;
    }
    EXPECT_NEAR(seed.sourceOhms, ladder.sourceOhms, 1e-12 * ladder.sourceOhms);
    EXPECT_EQ(ladder.band, seed.band);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, MainWindowDesign,
    ::testing::Values(MainWindowRow{{"butterworth_5_low_pass", "5", "0", true, true, {}}},
                      MainWindowRow{{"butterworth_60_series_high_pass", "60", "0", false, false, {}, "2.5", "75"}},
                      MainWindowRow{{"chebyshev_5_low_pass", "5", "0.1", true, true, {}}},
                      MainWindowRow{{"chebyshev_4_even_low_pass", "4", "0.5", true, true, {}}},
                      MainWindowRow{{"chebyshev_6_series_low_pass", "6", "1", false, true, {}, "30", "75"}},
                      MainWindowRow{{"chebyshev_7_high_pass", "7", "0.5", true, false, {}}},
                      MainWindowRow{{"chebyshev_8_series_high_pass", "8", "0.1", false, false, {}, "144", "50"}},
                      MainWindowRow{{"chebyshev_60_low_pass", "60", "0.01", true, true, {}, "1000", "50"}}),
    [](const auto& info) { return std::string(info.param.design.name); });

struct BandRow {
    const char* name;
    PrototypeRequest prototype;
    BandType band;
    BandEdges edges;
    bool shuntFirst;
};

void PrintTo(const BandRow& row, std::ostream* out) { *out << row.name; }

class BandDesign : public ::testing::TestWithParam<BandRow> {
protected:
    Ladder ladder() const {
        const BandRow& row = GetParam();
        return denormalise(lowpassprototype(row.prototype), {{row.band, 0, row.edges}, 50, row.shuntFirst, std::nullopt});
    }
};

TEST_P(BandDesign, FollowsThePrototypeAtTheMappedFrequency) {
    const BandRow& row = GetParam();
    const Ladder ladder = this->ladder();
    const LowPassPrototype prototype = lowpassprototype(row.prototype);
    const BandRequest band{row.band, 0, row.edges};
    const LadderResponse response(ladder);
    const double centre = geometriccentre(row.edges);
    for (double f = centre / 4; f <= centre * 4; f *= 1.0031) {
        const double expectedDb =
            static_cast<double>(10 * std::log10(prototype.approximation.powergain(prototypefrequency(band, f))));
        if (expectedDb < -250) continue;  // far down a stopband, where a dB means little
        EXPECT_NEAR(response.at(f).s21Db, expectedDb, 1e-9) << f;
    }
}

TEST_P(BandDesign, IsThreeDecibelsDownAtBothEdgesAroundTheGeometricCentre) {
    const BandRow& row = GetParam();
    const Ladder ladder = this->ladder();
    const LadderResponse response(ladder);
    EXPECT_NEAR(response.at(row.edges.lowerMhz).s21Db, kThreeDb, 1e-9);
    EXPECT_NEAR(response.at(row.edges.upperMhz).s21Db, kThreeDb, 1e-9);
    EXPECT_NEAR(ladder.cutoffMhz, std::sqrt(row.edges.lowerMhz * row.edges.upperMhz), 1e-13 * ladder.cutoffMhz);
    EXPECT_EQ(ladder.lossFrequencyMhz, ladder.cutoffMhz);
    EXPECT_EQ(ladder.edges, row.edges);
    // Every shunt branch of a band pass is a tank and every series one a resonator; a band
    // stop the other way round.
    for (const Branch& branch : ladder.branches) {
        const bool tank = branch.kind == BranchKind::ParallelLC;
        EXPECT_TRUE(branch.kind == BranchKind::ParallelLC || branch.kind == BranchKind::SeriesLC);
        EXPECT_EQ(tank, branch.shunt == (row.band == BandType::BandPass));
    }
}

TEST_P(BandDesign, HoldsTheRippleAcrossTheRippleBand) {
    const BandRow& row = GetParam();
    // A Butterworth's ripple band is its 3 dB band: its loss peaks at 10·log10(2) dB there.
    const double rippleDb = row.prototype.family == Family::Chebyshev ? static_cast<double>(row.prototype.rippleDb)
                                                                      : 10 * std::log10(2.0);
    const Ladder ladder = this->ladder();
    const LadderResponse response(ladder);
    double worst = 0;
    const auto sample = [&](double f) { worst = std::min(worst, response.at(f).s21Db); };
    if (row.band == BandType::BandPass) {
        for (double f = ladder.rippleEdges.lowerMhz; f <= ladder.rippleEdges.upperMhz; f *= 1.0001) sample(f);
    } else {
        for (double f = ladder.rippleEdges.lowerMhz / 10; f <= ladder.rippleEdges.lowerMhz; f *= 1.0001) sample(f);
        for (double f = ladder.rippleEdges.upperMhz; f <= 10 * ladder.rippleEdges.upperMhz; f *= 1.0001) sample(f);
    }
    EXPECT_NEAR(worst, -rippleDb, 1e-6);
    EXPECT_NEAR(response.at(ladder.rippleEdges.lowerMhz).s21Db, -rippleDb, 1e-9);
    EXPECT_NEAR(response.at(ladder.rippleEdges.upperMhz).s21Db, -rippleDb, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, BandDesign,
    ::testing::Values(BandRow{"butterworth_3_band_pass", {Family::Butterworth, 3, 0, 0}, BandType::BandPass, {90, 110}, true},
                      BandRow{"butterworth_6_band_pass_series_first", {Family::Butterworth, 6, 0, 0}, BandType::BandPass,
                              {9.5, 10.5}, false},
                      BandRow{"chebyshev_5_band_pass", {Family::Chebyshev, 5, 0.1L, 0}, BandType::BandPass, {97.5, 102.5}, true},
                      BandRow{"chebyshev_4_band_pass_unequal", {Family::Chebyshev, 4, 0.5L, 0}, BandType::BandPass,
                              {40, 160}, true},
                      BandRow{"chebyshev_12_narrow_band_pass", {Family::Chebyshev, 12, 0.01L, 0}, BandType::BandPass,
                              {1000, 1010}, false},
                      BandRow{"butterworth_4_band_stop", {Family::Butterworth, 4, 0, 0}, BandType::BandStop, {80, 120}, true},
                      BandRow{"chebyshev_5_band_stop_series_first", {Family::Chebyshev, 5, 1, 0}, BandType::BandStop,
                              {13, 14}, false},
                      BandRow{"chebyshev_6_band_stop", {Family::Chebyshev, 6, 0.25L, 0}, BandType::BandStop, {1, 3}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// N = 1 Butterworth (g1 = 2) from 90 to 110 MHz into 50 Ω, worked by hand:
// B = 2π·20 MHz = 1.2566371e8 rad/s, ω0² = (2π)²·9900e12 = 3.9083712e17;
// band pass: C = 2/(50·B) = 318.30989 pF, L = 50·B/(2·ω0²) = 8.0381 nH;
// band stop: C = 2·B/(50·ω0²) = 12.8610 pF, L = 50/(2·B) = 198.94368 nH.
TEST(DenormaliseByHand, OneElementBandPassAndBandStop) {
    const LowPassPrototype prototype = lowpassprototype({Family::Butterworth, 1, 0, 0});
    const Ladder pass = denormalise(prototype, {{BandType::BandPass, 0, {90, 110}}, 50, true, 250.0L});
    ASSERT_EQ(pass.branches.size(), 1u);
    EXPECT_EQ(pass.branches[0].kind, BranchKind::ParallelLC);
    EXPECT_NEAR(pass.branches[0].capacitancePf, 318.30989, 1e-5);
    EXPECT_NEAR(pass.branches[0].inductanceNh, 8.0381, 1e-4);
    // Loss 2π·f0·L/Q at the centre √9900 MHz.
    EXPECT_NEAR(pass.branches[0].lossOhms, 2 * M_PI * 99.498743710662e6 * pass.branches[0].inductanceNh * 1e-9 / 250,
                1e-15);
    const Ladder stop = denormalise(prototype, {{BandType::BandStop, 0, {90, 110}}, 50, true, std::nullopt});
    EXPECT_EQ(stop.branches[0].kind, BranchKind::SeriesLC);
    EXPECT_TRUE(stop.branches[0].shunt);
    EXPECT_NEAR(stop.branches[0].capacitancePf, 12.8610, 1e-4);
    EXPECT_NEAR(stop.branches[0].inductanceNh, 198.94368, 1e-5);
    EXPECT_EQ(stop.branches[0].lossOhms, 0);
}

TEST(DenormaliseByHand, EvenChebyshevKeepsItsUnequalTerminations) {
    const LowPassPrototype prototype = lowpassprototype({Family::Chebyshev, 4, 0.5L, 0});
    const Ladder shunt = denormalise(prototype, {{BandType::BandPass, 0, {90, 110}}, 50, true, std::nullopt});
    const Ladder series = denormalise(prototype, {{BandType::BandPass, 0, {90, 110}}, 50, false, std::nullopt});
    EXPECT_NEAR(shunt.sourceOhms, 50 / 1.9841, 5e-3);  // 25.20 ohms, as the main window's low pass
    EXPECT_NEAR(series.sourceOhms, 50 * 1.9841, 5e-3);
}

TEST(DenormaliseRefuses, WhatCannotBeBuilt) {
    const LowPassPrototype prototype = lowpassprototype({Family::Butterworth, 3, 0, 0});
    const auto message = [&](const LadderRequest& request) -> std::string {
        return testing::thrownmessage<SynthesisError>([&] { denormalise(prototype, request); });
    };
    EXPECT_EQ(message({{BandType::BandPass, 0, {110, 90}}, 50, true, {}}), "The upper band edge must be above the lower one");
    EXPECT_EQ(message({{BandType::LowPass, 10, {}}, 0, true, {}}), "The load resistance must be above 0 ohms");
    EXPECT_EQ(message({{BandType::LowPass, 10, {}}, 50, true, 0.0L}), "The inductor Q must be above 0");
    EXPECT_EQ(message({{BandType::LowPass, 1e-305, {}}, 50, true, {}}), "A part value of the design is beyond the range of numbers");
}

}  // namespace
}  // namespace tarvo
