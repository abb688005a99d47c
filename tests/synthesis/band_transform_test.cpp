// The band transformations: the centre is the geometric mean of the 3 dB edges, the
// prototype's 3 dB point lands on the edges, and bandfrequencies and prototypefrequency
// undo each other. The mapping of a band pass is (f/f0 − f0/f)·f0/(f2 − f1) = ±Ω, of a
// band stop its reciprocal.
#include "synthesis/band_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "synthesis/synthesis_error.h"
#include "support/thrown_message.h"

namespace tarvo {
namespace {

TEST(EdgesFromCentre, GiveTheBandwidthAroundTheGeometricCentre) {
    for (const auto& [centre, bandwidth] : {std::pair{100.0, 10.0}, {10.7, 0.2}, {1.0, 1.99}, {2400.0, 5.0}}) {
        const BandEdges edges = edgesfromcentre(centre, bandwidth);
        EXPECT_NEAR(edges.upperMhz - edges.lowerMhz, bandwidth, 1e-12 * centre) << centre;
        EXPECT_NEAR(edges.lowerMhz * edges.upperMhz, centre * centre, 1e-12 * centre * centre) << centre;
        EXPECT_NEAR(geometriccentre(edges), centre, 1e-13 * centre) << centre;
    }
    // Not the arithmetic centre: 90 and 110 MHz centre on √9900 = 99.4987 MHz.
    EXPECT_NEAR(geometriccentre({90, 110}), 99.498743710662, 1e-9);
}

TEST(EdgesFromCentre, RefuseWhatHasNoBand) {
    const auto message = [](double centre, double bandwidth) -> std::string {
        return testing::thrownmessage<SynthesisError>([&] { edgesfromcentre(centre, bandwidth); });
    };
    EXPECT_EQ(message(100, 200), "The bandwidth must be less than twice the centre frequency");
    EXPECT_EQ(message(100, 199.9), "accepted");
    EXPECT_EQ(message(0, 10), "The centre frequency must be above 0 MHz");
    EXPECT_EQ(message(100, 0), "The bandwidth must be above 0 MHz");
    EXPECT_EQ(message(100, -1), "The bandwidth must be above 0 MHz");
    EXPECT_EQ(message(NAN, 1), "The centre frequency must be above 0 MHz");
}

struct BandRow {
    const char* name;
    BandRequest request;
    const char* message;  // nullptr: accepted
};

void PrintTo(const BandRow& row, std::ostream* out) { *out << row.name; }

class CheckBand : public ::testing::TestWithParam<BandRow> {};

TEST_P(CheckBand, RefusesWithAMessageForTheUser) {
    try {
        checkband(GetParam().request);
        EXPECT_EQ(GetParam().message, nullptr);
    } catch (const SynthesisError& error) {
        ASSERT_NE(GetParam().message, nullptr) << error.what();
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bands, CheckBand,
    ::testing::Values(BandRow{"low_pass", {BandType::LowPass, 10, {}}, nullptr},
                      BandRow{"low_pass_zero", {BandType::LowPass, 0, {}}, "The 3 dB cutoff must be above 0 MHz"},
                      BandRow{"high_pass_infinite", {BandType::HighPass, INFINITY, {}}, "The 3 dB cutoff must be above 0 MHz"},
                      BandRow{"band_pass", {BandType::BandPass, 0, {90, 110}}, nullptr},
                      BandRow{"band_stop_equal", {BandType::BandStop, 0, {100, 100}},
                              "The upper band edge must be above the lower one"},
                      BandRow{"band_pass_reversed", {BandType::BandPass, 0, {110, 90}},
                              "The upper band edge must be above the lower one"},
                      BandRow{"band_pass_zero_edge", {BandType::BandPass, 0, {0, 90}}, "The band edges must be above 0 MHz"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BandFrequencies, PutThe3DbPointOnTheEdgesAndInvertEachOther) {
    for (BandType band : {BandType::BandPass, BandType::BandStop}) {
        const BandRequest request{band, 0, {88, 108}};
        const std::vector<long double> edges = bandfrequencies(request, 1);
        ASSERT_EQ(edges.size(), 2u);
        EXPECT_NEAR(static_cast<double>(edges[0]), 88, 1e-12);
        EXPECT_NEAR(static_cast<double>(edges[1]), 108, 1e-12);
        for (long double omega : {0.05L, 0.3L, 0.99L, 1.7L, 12.0L}) {
            const std::vector<long double> pair = bandfrequencies(request, omega);
            EXPECT_NEAR(static_cast<double>(pair[0] * pair[1]), 88.0 * 108, 1e-9);
            for (long double f : pair) {
                EXPECT_NEAR(static_cast<double>(prototypefrequency(request, f) / omega), 1, 1e-15);
            }
        }
        // Inside the band the band pass passes (Ω < 1) and the band stop stops (Ω > 1).
        const long double inside = prototypefrequency(request, 98);
        EXPECT_EQ(inside < 1, band == BandType::BandPass);
    }
    const BandRequest low{BandType::LowPass, 10, {}};
    const BandRequest high{BandType::HighPass, 10, {}};
    EXPECT_EQ(bandfrequencies(low, 2).front(), 20);
    EXPECT_EQ(bandfrequencies(high, 2).front(), 5);
    EXPECT_EQ(prototypefrequency(high, 5), 2);
}

}  // namespace
}  // namespace tarvo
