// tarvo-cli with the parts' parasitics: the options and their refusals, the JSON that
// states the model, and a UHF low pass analysed as built, with and without absorbing.
//
// The expected cutoffs come from an ABCD-matrix model of the chain written apart from the
// program (scipy, brentq on |S21|² = 1/2): a 7th-order 0.1 dB Chebyshev low pass, 3 dB
// cutoff 900 MHz, 50 ohms, shunt capacitor next to the load, lossless, built with 0.4 nH
// of ESL on every capacitor, 0.1 pF across every inductor and 0.15 pF at every node of the
// line cuts off at 837.186 MHz (the issue's "about 837 MHz").
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/temporary_folder.h"

namespace tarvo::testing {
namespace {

using ::testing::HasSubstr;

// The UHF low pass, lossless ("--q none" does not read as a Q), with the chip parts' figures.
const std::vector<std::string> kUhfLowPass = {"--n", "7", "--ripple", "0.1", "--cutoff", "900", "--q", "none"};
const std::vector<std::string> kChipParts = {"--c-esl-nh", "0.4", "--l-cp-pf", "0.1", "--node-pf", "0.15"};

class CliParasiticUsageErrors : public ::testing::TestWithParam<UsageErrorRow> {};

TEST_P(CliParasiticUsageErrors, AreRefusedBeforeAnythingIsWritten) {
    TemporaryFolder folder;
    // --save goes with --table-only, so that the row's own refusal is the one heard.
    const CliOutcome outcome = runcli(with(GetParam().arguments, {"--save", folder.file("lp.cir")}));
    expectusageerror(outcome, GetParam().message);
    EXPECT_TRUE(folder.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CliParasiticUsageErrors,
    ::testing::Values(
        UsageErrorRow{"zero_capacitor_q", {"--c-q", "0"}, "--c-q must be above 0, not '0'"},
        UsageErrorRow{"negative_esl", {"--c-esl-nh", "-0.4"}, "--c-esl-nh must be above 0, not '-0.4'"},
        UsageErrorRow{"unreadable_cp", {"--l-cp-pf", "0.1pF"}, "--l-cp-pf '0.1pF'"},
        UsageErrorRow{"node_capacitance_too_large", {"--node-pf", "1e400"}, "--node-pf '1e400'"},
        UsageErrorRow{"negative_zero_is_not_above_zero", {"--node-pf", "-0"}, "--node-pf must be above 0"},
        UsageErrorRow{"absorb_without_a_model", {"--absorb"}, "--absorb needs parasitics to absorb"},
        UsageErrorRow{"absorb_with_only_a_series", {"--absorb", "--c-series", "E24"}, "--absorb needs parasitics"},
        UsageErrorRow{"unknown_preset", {"--preset", "0402 magic"}, "--preset '0402 magic' is no preset"},
        UsageErrorRow{"model_without_a_design", {"--table-only", "--c-q", "500"},
                      "--c-q needs a design, not --table-only"},
        UsageErrorRow{"absorb_without_a_design", {"--table-only", "--node-pf", "1", "--absorb"},
                      "--node-pf needs a design, not --table-only"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CliParasitics, JsonIsNullWithoutAModelAndBuiltIsIdeal) {
    const nlohmann::ordered_json report = clireport(kUhfLowPass);
    ASSERT_TRUE(report.contains("parasitics"));
    EXPECT_TRUE(report["parasitics"].is_null());
    const std::vector<std::string> designators = {"C1", "L2", "C3", "L4", "C5", "L6", "C7"};
    ASSERT_EQ(report["ladder"].size(), designators.size());
    for (std::size_t k = 0; k < designators.size(); ++k) {
        const auto& part = report["ladder"][k];
        EXPECT_EQ(keysof(part), (std::vector<std::string>{"k", "designator", "part", "conn", "branch", "ideal", "built",
                                                          "standard", "error_pct"}));
        EXPECT_EQ(part["designator"], designators[k]);
        EXPECT_EQ(part["built"], part["ideal"]);
    }
}

TEST(CliParasitics, JsonStatesTheModelGivenWithNullForAFigureLeftOut) {
    const nlohmann::ordered_json report = clireport(with(kUhfLowPass, {"--c-q", "500", "--node-pf", "0.15"}));
    const auto& parasitics = report["parasitics"];
    EXPECT_EQ(keysof(parasitics), (std::vector<std::string>{"c_q", "c_esl_nh", "l_cp_pf", "node_pf", "reference_mhz",
                                                            "absorbed"}));
    EXPECT_EQ(parasitics["c_q"], 500.0);
    EXPECT_TRUE(parasitics["c_esl_nh"].is_null());
    EXPECT_TRUE(parasitics["l_cp_pf"].is_null());
    EXPECT_EQ(parasitics["node_pf"], 0.15);
    EXPECT_EQ(parasitics["reference_mhz"], 900.0);  // the 3 dB cutoff, where the inductor losses are set
    EXPECT_EQ(parasitics["absorbed"], false);
}

struct CutoffRow {
    const char* name;
    std::vector<std::string> options;
    double cutoffMhz;
    double toleranceMhz;
};

class CliParasiticCutoff : public ::testing::TestWithParam<CutoffRow> {};

// Without absorbing, the filter as built cuts off where the independent model says; absorbed,
// within 0.3 % of the design's 900 MHz. The mask's figures are those of the filter as built;
// its passband edge is given below the default (the ripple cutoff, 842.7 MHz), which the
// cutoff as built falls under.
TEST_P(CliParasiticCutoff, OfTheUhfLowPassAsBuilt) {
    const nlohmann::ordered_json report = clireport(
        with(with(kUhfLowPass, kChipParts), with(GetParam().options, {"--pass-mhz", "700", "--stop-mhz", "1800"})));
    EXPECT_NEAR(report["mask"]["cutoff_3db_mhz"].get<double>(), GetParam().cutoffMhz, GetParam().toleranceMhz);
}

INSTANTIATE_TEST_SUITE_P(Rows, CliParasiticCutoff,
                         ::testing::Values(CutoffRow{"bought_as_designed", {}, 837.186, 0.05},
                                           CutoffRow{"absorbed", {"--absorb"}, 900, 0.003 * 900}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliParasitics, AbsorbedValuesMakeUpForTheNodeCapacitanceOnTheEndCapacitors) {
    const nlohmann::ordered_json report = clireport(with(with(kUhfLowPass, kChipParts), {"--absorb"}));
    EXPECT_EQ(report["parasitics"]["absorbed"], true);
    for (const auto& part : report["ladder"]) {
        // Every part shrinks: its parasitic adds to it (a node's C to a shunt C, Cp and the
        // neighbouring nodes to a series L's effective reactance, ESL to a shunt C's).
        EXPECT_LT(part["built"].get<double>(), part["ideal"].get<double>()) << part["designator"];
        EXPECT_EQ(part["standard"], part["built"]);  // no series chosen
    }
}

// The E24 values of one decade (IEC 60063).
const double kE24[] = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                       3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};

TEST(CliParasitics, StandardValuesRoundTheAbsorbedValues) {
    const nlohmann::ordered_json report =
        clireport(with(with(kUhfLowPass, kChipParts), {"--absorb", "--c-series", "E24"}));
    bool differsFromIdealRounding = false;
    for (const auto& part : report["ladder"]) {
        if (part["part"] != "cap") continue;
        const double built = part["built"].get<double>();
        const double standard = part["standard"].get<double>();
        // The standard value is one of the E24 values on either side of the built value.
        double below = 0;
        double above = 0;
        for (double decade : {1.0, 10.0}) {
            for (double value : kE24) {
                if (value * decade <= built) below = value * decade;
                if (value * decade >= built && above == 0) above = value * decade;
            }
        }
        EXPECT_TRUE(std::abs(standard - below) < 1e-9 || std::abs(standard - above) < 1e-9)
            << part["designator"] << " built " << built << " standard " << standard;
        EXPECT_NEAR(part["error_pct"].get<double>(), (standard - built) / built * 100, 1e-9);
        if (!(part["ideal"].get<double>() >= below && part["ideal"].get<double>() <= above)) {
            differsFromIdealRounding = true;
        }
    }
    // An end capacitor: ideal 4.46 pF (E24 4.3 or 4.7), absorbed to about 3.38 pF, bought as 3.3 pF.
    EXPECT_TRUE(differsFromIdealRounding);
}

// Parts drawn within a hair of their values: every trial is the single design as built.
TEST(CliParasitics, ToleranceRunWithNearZeroTolerancesIsTheDesignAsBuilt) {
    const nlohmann::ordered_json report = clireport(with(
        with(kUhfLowPass, {"--c-esl-nh", "0.4", "--l-cp-pf", "0.1", "--node-pf", "0.15", "--c-q", "400"}),
        {"--monte-carlo", "50", "--c-tol", "1e-9", "--l-tol", "1e-9", "--pass-mhz", "800", "--stop-mhz", "1300"}));
    const auto& mask = report["mask"];
    const auto& figures = report["montecarlo"]["figures"];
    for (const char* figure : {"passband_loss_db", "cutoff_3db_mhz", "stopband_attenuation_db", "return_loss_min_db"}) {
        for (const char* statistic : {"min", "max"}) {
            EXPECT_NEAR(figures[figure][statistic].get<double>(), mask[figure].get<double>(),
                        1e-6 * std::max(1.0, std::abs(mask[figure].get<double>())))
                << figure << " " << statistic;
        }
    }
    EXPECT_EQ(report["montecarlo"]["yield"], mask["pass"].get<bool>() ? 1.0 : 0.0);
}

TEST(CliParasitics, ABranchThatCannotAbsorbStopsTheRunNamedAndWritesNothing) {
    TemporaryFolder folder;
    // 5 pF at every node: more than C1's 4.46 pF at the load port.
    const CliOutcome outcome = runcli(with(kUhfLowPass, {"--node-pf", "5", "--absorb", "--bom", folder.file("p.csv"),
                                                         "--response", folder.file("r.csv")}));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr("C1"));
    EXPECT_TRUE(folder.entries().empty());
}

TEST(CliParasitics, PartsListStatesEachInductorsSelfResonanceWithTheModelsCp) {
    TemporaryFolder folder;
    const CliOutcome outcome = runcli(with(with(kUhfLowPass, kChipParts), {"--bom", folder.file("parts.csv")}));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::string list = readbytes(folder.file("parts.csv"));
    // L2 = L6 = 13.436 nH, L4 = 14.858 nH with 0.1 pF across: 1/(2π√(LC)).
    for (double nanohenries : {13.4358, 14.8579}) {
        const double mhz = 1e-6 / (2 * std::numbers::pi * std::sqrt(nanohenries * 1e-9 * 0.1e-12));
        EXPECT_THAT(list, HasSubstr("self-resonance " + std::to_string(static_cast<int>(std::lround(mhz))) + " MHz"))
            << list;
    }
}

}  // namespace
}  // namespace tarvo::testing
