// The ladder the analysis reads from the last design, and the designs it refuses.
#include "analysis/ladder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "analysis/ladder_response.h"
#include "support/designed_ladder.h"
#include "support/separator_guard.h"
#include "text/errors.h"
#include "support/lone_parts.h"
#include "support/thrown_message.h"

namespace tarvo {
namespace {

using testing::islowpass;
using testing::lonekind;
using testing::lonevalue;

using testing::designedstate;

TEST(LadderFromDesign, TakesTheElementListAndTerminationsAsDesigned) {
    // Table N = 4, 0.5 dB; 10 MHz, 50 ohms, "Parallel", "Low Pass": the documented listing.
    const TDesignState state = designedstate({"n4", "4", "0.5", true, true, 250});
    const Ladder ladder = ladderfromdesign(state, 250.0L);
    ASSERT_EQ(ladder.branches.size(), 4u);
    const PartKind kinds[] = {PartKind::Capacitor, PartKind::Inductor, PartKind::Capacitor,
                              PartKind::Inductor};
    const double listed[] = {581.17, 1037.37, 823.28, 732.31};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(lonekind(ladder.branches[k]), kinds[k]) << k + 1;
        EXPECT_EQ(ladder.branches[k].shunt, k % 2 == 0) << k + 1;
        EXPECT_NEAR(lonevalue(ladder.branches[k]), listed[k], 0.005) << k + 1;
        EXPECT_EQ(lonevalue(ladder.branches[k]), state.value[k + 1]) << k + 1;
    }
    EXPECT_NEAR(ladder.sourceOhms, 25.2009056071034, 1e-12);
    EXPECT_EQ(ladder.loadOhms, 50);
    EXPECT_EQ(ladder.cutoffMhz, 10);
    EXPECT_NEAR(ladder.rippleCutoffMhz, 10 / 1.093102, 1e-5);
    EXPECT_TRUE(islowpass(ladder));
}

TEST(LadderFromDesign, GivesEachInductorItsReactanceAtTheCutoffOverQ) {
    const TDesignState state = designedstate({"n4", "4", "0.5", true, true, 250});
    const Ladder lossy = ladderfromdesign(state, 250.0L);
    // 2π · 10 MHz · 1037.36780446593 nH / 250 and 2π · 10 MHz · 732.306491312452 nH / 250
    EXPECT_NEAR(lossy.branches[1].lossOhms, 2 * M_PI * 10e6 * 1037.36780446593e-9 / 250, 1e-13);
    EXPECT_NEAR(lossy.branches[3].lossOhms, 2 * M_PI * 10e6 * 732.306491312452e-9 / 250, 1e-13);
    EXPECT_EQ(lossy.branches[0].lossOhms, 0);
    EXPECT_EQ(lossy.inductorQ, 250.0L);
    const Ladder lossless = ladderfromdesign(state, std::nullopt);
    for (const Branch& part : lossless.branches) EXPECT_EQ(part.lossOhms, 0);
    EXPECT_FALSE(lossless.inductorQ);
}

TEST(LadderFromDesign, ReadsLowOrHighPassFromTheElementsNotTheRadioButtons) {
    TDesignState state = designedstate({"high_pass", "5", "0.1", false, false, 250});
    state.lowpass = true;  // "Low Pass" clicked after the design
    EXPECT_FALSE(islowpass(ladderfromdesign(state, 250.0L)));
    state = designedstate({"low_pass_series_first", "5", "0.1", false, true, 250});
    state.lowpass = false;
    EXPECT_TRUE(islowpass(ladderfromdesign(state, 250.0L)));
}

struct RefusedDesign {
    const char* name;
    void (*change)(TDesignState&);
    std::optional<long double> inductorQ;
    const char* message;
};

const RefusedDesign kRefused[] = {
    {"table_without_design",
     [](TDesignState& s) {
         s = TDesignState{};
         s.nelem = 5;
         s.rsource = s.rload = 50;
         s.fcut = s.fdesign = 10;
     },
     250, "Element 1 is not designed: click Design Filter before the analysis"},
    {"design_stopped_after_element_2", [](TDesignState& s) { s.part[3] = "---"; }, 250,
     "Element 3 is not designed: click Design Filter before the analysis"},
    {"unset_connection", [](TDesignState& s) { s.conn[5] = ""; }, 250,
     "Element 5 is not designed: click Design Filter before the analysis"},
    {"fresh_state", [](TDesignState& s) { s = TDesignState{}; }, 250,
     "The source and load resistances must be above 0 ohms for the analysis"},
    {"negative_load", [](TDesignState& s) { s.rload = -50; }, 250,
     "The source and load resistances must be above 0 ohms for the analysis"},
    {"zero_source", [](TDesignState& s) { s.rsource = 0; }, 250,
     "The source and load resistances must be above 0 ohms for the analysis"},
    {"negative_cutoff", [](TDesignState& s) { s.fcut = -10; }, 250,
     "The cutoff must be above 0 MHz for the analysis"},
    {"zero_q", [](TDesignState&) {}, 0, "The inductor Q must be above 0"},
    {"negative_q", [](TDesignState&) {}, -250, "The inductor Q must be above 0"},
    {"element_count_above_60", [](TDesignState& s) { s.nelem = 61; }, 250,
     "The element count is above 60: generate the table again"},
};

class RefusedLadder : public ::testing::TestWithParam<RefusedDesign> {};

TEST_P(RefusedLadder, SaysWhatTheAnalysisLacks) {
    const RefusedDesign& row = GetParam();
    TDesignState state = designedstate({row.name, "5", "0.1", true, true, 250});
    row.change(state);
    try {
        ladderfromdesign(state, row.inductorQ);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), row.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, RefusedLadder, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadInductorQ, ReadsTheQFieldOrGivesNothing) {
    EXPECT_EQ(readinductorq("250"), 250.0L);
    EXPECT_EQ(readinductorq(" 50"), 50.0L);
    EXPECT_EQ(readinductorq("abc"), std::nullopt);
    EXPECT_EQ(readinductorq(""), std::nullopt);
    EXPECT_EQ(readinductorq("2.5"), 2.5L);
    const testing::SeparatorGuard comma(",");
    EXPECT_EQ(readinductorq("2,5"), 2.5L);
    EXPECT_EQ(readinductorq("2.5"), std::nullopt);
}

TEST(LadderResponseShape, RefusesBranchesThatDoNotAlternate) {
    Ladder ladder;
    ladder.sourceOhms = ladder.loadOhms = 50;
    ladder.cutoffMhz = ladder.rippleCutoffMhz = 10;
    const auto message = [&]() -> std::string {
        return testing::thrownmessage<AnalysisError>([&] { LadderResponse response(ladder); });
    };
    ladder.branches = {lonebranch(PartKind::Capacitor, true, 100, 0), lonebranch(PartKind::Capacitor, true, 100, 0)};
    EXPECT_EQ(message(), "The analysis needs alternating shunt and series branches");
    // Shunt arms of two kinds, as an elliptic ladder's tanks between lone parts have them.
    ladder.branches = {lonebranch(PartKind::Capacitor, true, 100, 0),
                       lonebranch(PartKind::Inductor, false, 100, 0),
                       lonebranch(PartKind::Inductor, true, 100, 0)};
    EXPECT_EQ(message(), "accepted");
    ladder.branches = {lonebranch(PartKind::Inductor, false, 100, 0),
                       lonebranch(PartKind::Capacitor, true, 100, 0),
                       lonebranch(PartKind::Inductor, false, 100, 0)};
    EXPECT_EQ(message(), "accepted");
}

}  // namespace
}  // namespace tarvo
