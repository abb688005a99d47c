// The requirement mask on band-pass and band-stop ladders, and the least attenuation over
// a whole stopband: every figure against a dense sweep of the same ladder (the measured
// passband loss is never below the sweep's largest and at most a hair above it, the
// stopband attenuation never above the sweep's least), the two 3 dB frequencies against
// the sweep's crossings, and the mask that follows a band against the low-pass defaults
// carried through the transformation by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "analysis/filter_design.h"
#include "analysis/ladder_response.h"
#include "analysis/requirement_mask.h"
#include "support/thrown_message.h"

namespace tarvo {
namespace {

Ladder banddesign(Family family, int order, long double rippleDb, BandType band, BandEdges edges,
                  std::optional<long double> q) {
    return synthesizefilter({{family, order, rippleDb, 0}, {{band, 0, edges}, 50, true, q}}).ladder;
}

struct DenseFigures {
    double passbandLossDb = -std::numeric_limits<double>::infinity();
    double stopbandAttenuationDb = std::numeric_limits<double>::infinity();
    double returnLossMinDb = std::numeric_limits<double>::infinity();
};

// Every figure over 200,001 points of each region, evenly on a logarithmic scale.
DenseFigures densefigures(const Ladder& ladder, const RequirementMask& mask) {
    const LadderResponse response(ladder);
    const MaskRegions regions = maskregions(ladder, mask);
    DenseFigures dense;
    const auto sweep = [&](const Band& band, auto&& visit) {
        const double low = std::max(band.lowMhz, band.highMhz * 1e-4);
        constexpr int kPoints = 200001;
        for (int n = 0; n < kPoints; ++n) {
            const double f = low * std::pow(band.highMhz / low, static_cast<double>(n) / (kPoints - 1));
            visit(response.at(f));
        }
    };
    for (const Band& band : regions.passbands) {
        sweep(band, [&](const ResponsePoint& p) {
            dense.passbandLossDb = std::max(dense.passbandLossDb, -p.s21Db);
            dense.returnLossMinDb = std::min(dense.returnLossMinDb, -p.s11Db);
        });
    }
    for (const Band& band : regions.stopbands) {
        sweep(band, [&](const ResponsePoint& p) { dense.stopbandAttenuationDb = std::min(dense.stopbandAttenuationDb, -p.s21Db); });
    }
    return dense;
}

struct BandRow {
    const char* name;
    Family family;
    int order;
    long double rippleDb;
    BandType band;
    BandEdges edges;
    std::optional<long double> q;
    MaskEntries entries;  // beside the defaults
    bool crossings;       // whether the lossy ladder's loss crosses 3 dB between the edges
};

void PrintTo(const BandRow& row, std::ostream* out) { *out << row.name; }

class BandMask : public ::testing::TestWithParam<BandRow> {};

TEST_P(BandMask, FiguresAgreeWithADenseSweep) {
    const BandRow& row = GetParam();
    const Ladder ladder = banddesign(row.family, row.order, row.rippleDb, row.band, row.edges, row.q);
    const std::optional<RequirementMask> mask = defaultmask(ladder, row.entries);
    ASSERT_TRUE(mask);
    const MaskFigures figures = measuremask(ladder, *mask);
    const DenseFigures dense = densefigures(ladder, *mask);
    EXPECT_GE(figures.passbandLossDb, dense.passbandLossDb - 1e-12);
    EXPECT_LE(figures.passbandLossDb, dense.passbandLossDb + 1e-6);
    EXPECT_LE(figures.stopbandAttenuationDb, dense.stopbandAttenuationDb + 1e-12);
    EXPECT_GE(figures.stopbandAttenuationDb, dense.stopbandAttenuationDb - 1e-6);
    EXPECT_LE(figures.returnLossMinDb, dense.returnLossMinDb + 1e-12);
    EXPECT_GE(figures.returnLossMinDb, dense.returnLossMinDb - 1e-6);

    // A 3 dB frequency, where the losses leave one, has 3 dB of loss and lies between its
    // passband and stopband edge. (A narrow band with inductor losses may lose more than
    // 3 dB across its whole passband: then there is none.)
    const LadderResponse response(ladder);
    EXPECT_EQ(figures.cutoff3dbMhz.has_value(), row.crossings);
    EXPECT_EQ(figures.upperCutoff3dbMhz.has_value(), row.crossings);
    if (figures.cutoff3dbMhz && figures.upperCutoff3dbMhz) {
        for (double f : {*figures.cutoff3dbMhz, *figures.upperCutoff3dbMhz}) {
            EXPECT_NEAR(-response.at(f).s21Db, kThreeDb, 1e-7) << f;
        }
        EXPECT_GT(*figures.cutoff3dbMhz, std::min(mask->passEdgeMhz, mask->stopEdgeMhz));
        EXPECT_LT(*figures.cutoff3dbMhz, std::max(mask->passEdgeMhz, mask->stopEdgeMhz));
        EXPECT_GT(*figures.upperCutoff3dbMhz, std::min(mask->passUpperMhz, mask->stopUpperMhz));
        EXPECT_LT(*figures.upperCutoff3dbMhz, std::max(mask->passUpperMhz, mask->stopUpperMhz));
    }
}

TEST_P(BandMask, LosslessThreeDecibelPointsAreTheEnteredEdges) {
    const BandRow& row = GetParam();
    const Ladder ladder = banddesign(row.family, row.order, row.rippleDb, row.band, row.edges, std::nullopt);
    const MaskFigures figures = measuremask(ladder, *defaultmask(ladder));
    ASSERT_TRUE(figures.cutoff3dbMhz && figures.upperCutoff3dbMhz);
    EXPECT_NEAR(*figures.cutoff3dbMhz, row.edges.lowerMhz, 1e-9 * row.edges.lowerMhz);
    EXPECT_NEAR(*figures.upperCutoff3dbMhz, row.edges.upperMhz, 1e-9 * row.edges.upperMhz);
}

INSTANTIATE_TEST_SUITE_P(
    Bands, BandMask,
    ::testing::Values(
        // 10 % wide at Q 80: some 3.8 dB at the centre, no 3 dB point left.
        BandRow{"chebyshev_5_band_pass_q_80", Family::Chebyshev, 5, 0.1L, BandType::BandPass, {95, 105}, 80.0L, {}, false},
        // A Butterworth's own mask puts its passband edges on its 3 dB points, where the
        // losses already take it past 3 dB.
        BandRow{"butterworth_4_band_pass_q_250", Family::Butterworth, 4, 0, BandType::BandPass, {40, 60}, 250.0L, {},
                false},
        BandRow{"chebyshev_3_wide_band_pass_q_250", Family::Chebyshev, 3, 0.1L, BandType::BandPass, {40, 160}, 250.0L,
                {}, true},
        BandRow{"chebyshev_6_band_pass_return_loss", Family::Chebyshev, 6, 0.5L, BandType::BandPass, {10, 12}, 150.0L,
                {{}, {}, {}, {}, 8, {}, {}}, false},
        // 4.5 % wide at Q 100: the lossy resonators take more than 3 dB at the ripple edges.
        BandRow{"chebyshev_5_band_stop_q_100", Family::Chebyshev, 5, 0.25L, BandType::BandStop, {88, 92}, 100.0L, {},
                false},
        BandRow{"chebyshev_5_wide_band_stop_q_250", Family::Chebyshev, 5, 0.25L, BandType::BandStop, {60, 140}, 250.0L,
                {}, true},
        BandRow{"butterworth_3_band_stop_given_edges", Family::Butterworth, 3, 0, BandType::BandStop, {10, 20}, 250.0L,
                {8, {}, 13, {}, {}, 25, 15}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The defaults of a band are the low pass's carried through the transformation: the pass
// edges at the ripple band (a 0.5 dB Chebyshev of order 4 has its ripple cutoff at
// 1/1.0931 of its 3 dB point, Pozar Table 8.4's ratio), the stop edges where the prototype
// frequency 2 lands: f/f0 − f0/f = ±2·(f2 − f1)/f0 for a band pass, ±(f2 − f1)/(2·f0) for a
// band stop. Worked by hand for 90 to 110 MHz (f0 = √9900):
//   band pass: f = ±20 + √(400 + 9900) = 121.4889 and 81.4889 MHz;
//   band stop: f = ±5 + √(25 + 9900) = 104.6243 and 94.6243 MHz.
TEST(BandMaskDefaults, CarryTheLowPassDefaultsThroughTheTransformation) {
    const Ladder pass = banddesign(Family::Chebyshev, 4, 0.5L, BandType::BandPass, {90, 110}, 250.0L);
    const MaskEdges edges = defaultedges(pass);
    EXPECT_NEAR(edges.stopEdgeMhz, 81.4889, 1e-4);
    EXPECT_NEAR(edges.stopUpperMhz, 121.4889, 1e-4);
    EXPECT_EQ(edges.passEdgeMhz, pass.rippleEdges.lowerMhz);
    EXPECT_EQ(edges.passUpperMhz, pass.rippleEdges.upperMhz);
    // The ripple band is narrower than the 3 dB band by the cutoff ratio: f2 − f1 = 20/1.0931.
    EXPECT_NEAR(pass.rippleEdges.upperMhz - pass.rippleEdges.lowerMhz, 20 / 1.0931, 2e-3);
    const Ladder stop = banddesign(Family::Butterworth, 4, 0, BandType::BandStop, {90, 110}, 250.0L);
    EXPECT_NEAR(defaultedges(stop).stopEdgeMhz, 94.6243, 1e-4);
    EXPECT_NEAR(defaultedges(stop).stopUpperMhz, 104.6243, 1e-4);
    EXPECT_EQ(defaultedges(stop).passEdgeMhz, 90);
    EXPECT_EQ(defaultedges(stop).passUpperMhz, 110);

    // The default attenuation is the least over both stopbands less 3 dB; both stop edges sit
    // at the same prototype frequency, so the two stopbands see the same loss there.
    const RequirementMask mask = *defaultmask(pass);
    const MaskFigures own = measuremask(pass, mask);
    EXPECT_NEAR(mask.stopAttenuationMinDb, own.stopbandAttenuationDb - 3, 1e-12);
    EXPECT_NEAR(mask.passLossMaxDb, own.passbandLossDb + 0.5, 1e-12);
}

// A low pass with one tank in its series arm (a zero of transmission at 25 MHz) and the
// stopband edge at 22 MHz, on the zero's near side (19.3 dB there): beyond the zero the
// loss falls to a minimum of 17.8 dB near 43.6 MHz and rises again. That minimum, inside the
// stopband, is below the loss at the edge, and is the stopband figure.
TEST(StopbandMinimum, IsFoundInsideTheStopbandNotOnlyAtItsEdge) {
    Ladder ladder;
    ladder.sourceOhms = ladder.loadOhms = 50;
    ladder.cutoffMhz = ladder.rippleCutoffMhz = 10;
    ladder.band = BandType::LowPass;
    // The tank resonates at 1/(2π·√(800 nH · 50.66 pF)) = 25.0 MHz.
    ladder.branches = {{BranchKind::Capacitor, true, 150, 0, 0},
                       {BranchKind::ParallelLC, false, 50.66, 800, 0.5},
                       {BranchKind::Capacitor, true, 150, 0, 0}};
    const RequirementMask mask{8, 3, 22, 10, std::nullopt, 0, 0};
    const MaskFigures figures = measuremask(ladder, mask);
    const LadderResponse response(ladder);
    const double atEdgeDb = -response.at(22).s21Db;
    double leastDb = std::numeric_limits<double>::infinity();
    double leastAtMhz = 0;
    for (double f = 22; f <= 300; f += 0.0005) {
        const double lossDb = -response.at(f).s21Db;
        if (lossDb < leastDb) {
            leastDb = lossDb;
            leastAtMhz = f;
        }
    }
    ASSERT_LT(leastDb, atEdgeDb - 1) << "the ladder must dip below its edge inside the stopband";
    EXPECT_GT(leastAtMhz, 25);
    EXPECT_LE(figures.stopbandAttenuationDb, leastDb + 1e-12);
    EXPECT_GE(figures.stopbandAttenuationDb, leastDb - 1e-6);
}

TEST(BandMaskRefused, EdgesOnTheWrongSide) {
    const Ladder pass = banddesign(Family::Butterworth, 3, 0, BandType::BandPass, {90, 110}, {});
    const Ladder stop = banddesign(Family::Butterworth, 3, 0, BandType::BandStop, {90, 110}, {});
    const auto message = [](const Ladder& ladder, const MaskEntries& entries) -> std::string {
        return testing::thrownmessage<AnalysisError>([&] { defaultmask(ladder, entries); });
    };
    EXPECT_EQ(message(pass, {{}, {}, 95, {}, {}, {}, {}}),
              "The lower stopband edge must be below the lower passband edge for a band pass");
    EXPECT_EQ(message(pass, {{}, {}, {}, {}, {}, {}, 105}),
              "The upper stopband edge must be above the upper passband edge for a band pass");
    EXPECT_EQ(message(pass, {100, {}, {}, {}, {}, 99, {}}), "The upper passband edge must be above the lower one");
    EXPECT_EQ(message(stop, {96, {}, {}, {}, {}, {}, {}}),
              "The lower passband edge must be below the lower stopband edge for a band stop");
    EXPECT_EQ(message(stop, {{}, {}, 99, {}, {}, {}, 98}), "The upper stopband edge must be above the lower one");
    EXPECT_EQ(message(stop, {{}, {}, {}, {}, {}, {}, 0}), "The upper stopband edge must be above 0 MHz");
    EXPECT_EQ(message(pass, {85, {}, 80, {}, {}, 115, 120}), "accepted");
}

}  // namespace
}  // namespace tarvo
