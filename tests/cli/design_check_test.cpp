// tarvo-cli's check of a design: the standard values of the series chosen, the mask and
// what it measures, the suggested N, the exports of the standard-value ladder, and the
// circuit file that the check leaves alone. Expected values are hand-picked from the
// IEC 60063 tables and closed forms of the Butterworth and Chebyshev responses.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/frequency_sweep.h"
#include "support/cli_run.h"
#include "support/temporary_folder.h"

namespace tarvo::cli {
namespace {

// Ordered, so that the order of the keys can be checked.
using json = nlohmann::ordered_json;
using tarvo::testing::clireport;
using tarvo::testing::CliOutcome;
using tarvo::testing::readbytes;
using tarvo::testing::runcli;
using tarvo::testing::TemporaryFolder;
using ::testing::HasSubstr;
using ::testing::Not;

// ---- the parts table -------------------------------------------------------------------

struct Part {
    const char* part;
    const char* conn;
    double ideal;                    // as the listing or the circuit file shows it
    double idealTolerance;           // half the last digit shown
    std::optional<double> standard;  // nothing: this kind's series is none
};

struct LadderRow {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<Part> parts;
};

// Listing of the 5-element 0.1 dB low pass at 10 MHz: 414.22, 1238.18, 713.36 (pF, nH).
// E24 around 414.22: 390 and 430, geometric mean 409.5 -> 430; around 713.36: 680 and
// 750, mean 714.14 -> 680 (just below the mean). E12 around 1238.18: 1200 and 1500, mean
// 1341.6 -> 1200. E96 around 414.22: 412 and 422, mean 416.97 -> 412; around 713.36: 698
// and 715, mean 706.4 -> 715; around 1238.18: 1210 and 1240, mean 1224.9 -> 1240.
// The 4-element 0.5 dB design's file values 581.174742471189, 1037.36780446593,
// 823.278195346702, 732.306491312452: E24 560|620 (mean 589.2) -> 560, 820|910 (mean
// 863.8) -> 820; E6 1000|1500 (mean 1224.7) -> 1000, 680|1000 (mean 824.6) -> 680.
// The 5-element high pass: 611.52 nH, 204.58 pF, 355.09 nH: E24 560|620 -> 620,
// 330|360 (mean 344.7) -> 360; E12 180|220 (mean 199.0) -> 220.
const LadderRow kLadders[] = {
    {"low_pass_e24_capacitors_e12_inductors",
     {"--c-series", "E24", "--l-series", "E12"},
     {{"cap", "par", 414.22, 0.005, 430},
      {"ind", "ser", 1238.18, 0.005, 1200},
      {"cap", "par", 713.36, 0.005, 680},
      {"ind", "ser", 1238.18, 0.005, 1200},
      {"cap", "par", 414.22, 0.005, 430}}},
    {"low_pass_e96_both_lower_case",
     {"--c-series", "e96", "--l-series", "e96"},
     {{"cap", "par", 414.22, 0.005, 412},
      {"ind", "ser", 1238.18, 0.005, 1240},
      {"cap", "par", 713.36, 0.005, 715},
      {"ind", "ser", 1238.18, 0.005, 1240},
      {"cap", "par", 414.22, 0.005, 412}}},
    {"capacitors_only_keep_the_ideal_inductors",
     {"--n", "4", "--ripple", "0.5", "--c-series", "E24"},
     {{"cap", "par", 581.174742471189, 5e-13, 560},
      {"ind", "ser", 1037.36780446593, 5e-12, std::nullopt},
      {"cap", "par", 823.278195346702, 5e-13, 820},
      {"ind", "ser", 732.306491312452, 5e-13, std::nullopt}}},
    {"inductors_only_in_e6",
     {"--n", "4", "--ripple", "0.5", "--l-series", "E6", "--c-series", "none"},
     {{"cap", "par", 581.174742471189, 5e-13, std::nullopt},
      {"ind", "ser", 1037.36780446593, 5e-12, 1000},
      {"cap", "par", 823.278195346702, 5e-13, std::nullopt},
      {"ind", "ser", 732.306491312452, 5e-13, 680}}},
    {"high_pass_shunt_inductors",
     {"--highpass", "--c-series", "E12", "--l-series", "E24"},
     {{"ind", "par", 611.52, 0.005, 620},
      {"cap", "ser", 204.58, 0.005, 220},
      {"ind", "par", 355.09, 0.005, 360},
      {"cap", "ser", 204.58, 0.005, 220},
      {"ind", "par", 611.52, 0.005, 620}}},
    {"no_series_is_the_ideal_ladder",
     {},
     {{"cap", "par", 414.22, 0.005, std::nullopt},
      {"ind", "ser", 1238.18, 0.005, std::nullopt},
      {"cap", "par", 713.36, 0.005, std::nullopt},
      {"ind", "ser", 1238.18, 0.005, std::nullopt},
      {"cap", "par", 414.22, 0.005, std::nullopt}}},
    {"no_elements_no_rows", {"--n", "0", "--ripple", "0", "--c-series", "E24"}, {}},
};

class CliStandardLadder : public ::testing::TestWithParam<LadderRow> {};

TEST_P(CliStandardLadder, ListsEachElementWithItsStandardValue) {
    const json result = clireport(GetParam().arguments);
    const std::vector<Part>& parts = GetParam().parts;
    ASSERT_TRUE(result["ladder"].is_array()) << result["ladder"];
    ASSERT_EQ(result["ladder"].size(), parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const json& row = result["ladder"][i];
        SCOPED_TRACE("element " + std::to_string(i + 1));
        std::vector<std::string> keys;
        for (const auto& item : row.items()) keys.push_back(item.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"k", "designator", "part", "conn", "branch", "ideal", "built", "standard", "error_pct"}));
        EXPECT_EQ(row["branch"], std::string(parts[i].part) == "cap" ? "C" : "L");
        EXPECT_EQ(row["k"], i + 1);
        EXPECT_EQ(row["part"], parts[i].part);
        EXPECT_EQ(row["conn"], parts[i].conn);
        const double ideal = row["ideal"];
        const double standard = row["standard"];
        EXPECT_NEAR(ideal, parts[i].ideal, parts[i].idealTolerance);
        if (parts[i].standard) {
            EXPECT_NEAR(standard, *parts[i].standard, 1e-12 * *parts[i].standard);
        } else {
            EXPECT_EQ(standard, ideal);
        }
        EXPECT_NEAR(double(row["error_pct"]), (standard - ideal) / ideal * 100, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliStandardLadder, ::testing::ValuesIn(kLadders),
                         [](const auto& info) { return std::string(info.param.name); });

// The listing and the other keys stay as the design made them; the check only adds.
TEST(CliStandardLadderReport, AddsItsKeysAfterTheWindowsAndChangesNone) {
    const json plain = clireport({"--n", "4", "--ripple", "0.5"});
    const json checked = json::parse(
        runcli({"--n", "4", "--ripple", "0.5", "--c-series", "E6", "--l-series", "E6", "--stop-db", "20",
                "--suggest-n", "--json"})
            .out);
    std::vector<std::string> keys;
    for (const auto& item : checked.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit7", "Memo1",
                                              "Memo2", "error", "saved", "response", "spice", "touchstone", "bom", "design",
                                              "warnings", "parasitics", "ladder", "mask", "suggested_n"}));
    for (const char* key : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit7", "Memo1", "Memo2", "error"}) {
        EXPECT_EQ(checked[key], plain[key]) << key;
    }
}

// ---- the mask --------------------------------------------------------------------------

// Closed forms of a lossless design (--q none): Butterworth loss 10·log10(1 + x^2N) with
// x = f/fc; Chebyshev 10·log10(1 + ε²·T_N(f/fr)²) with ε² = 10^(ripple/10) − 1 and the
// ripple cutoff fr = fc / cosh(arcosh(1/ε)/N); a high pass maps f to fc²/f. Over the
// passband the largest loss is the ripple (3.0103 dB at a Butterworth edge) and the worst
// return loss −10·log10(1 − 10^(−loss/10)) at that loss.
double epsilonsquared(double rippleDb) { return std::pow(10.0, rippleDb / 10) - 1; }

double ripplecutoffmhz(int n, double rippleDb, double cutoffMhz) {
    if (rippleDb == 0) return cutoffMhz;
    return cutoffMhz / std::cosh(std::acosh(1 / std::sqrt(epsilonsquared(rippleDb))) / n);
}

double lossdb(int n, double rippleDb, double cutoffMhz, bool lowpass, double mhz) {
    const double f = lowpass ? mhz : cutoffMhz * cutoffMhz / mhz;
    if (rippleDb == 0) return 10 * std::log10(1 + std::pow(f / cutoffMhz, 2 * n));
    const double t = std::cosh(n * std::acosh(f / ripplecutoffmhz(n, rippleDb, cutoffMhz)));
    return 10 * std::log10(1 + epsilonsquared(rippleDb) * t * t);
}

double returnlossdb(double lossDb) { return -10 * std::log10(1 - std::pow(10.0, -lossDb / 10)); }

struct MaskRow {
    const char* name;
    int n;
    const char* rippleText;
    double rippleDb;
    bool lowpass;
    std::vector<std::string> maskArguments;
    std::optional<double> passEdgeMhz;  // nothing: the ripple cutoff
    std::optional<double> passLimitDb;  // nothing: the design's own passband loss + 0.5 dB
    double stopEdgeMhz;
    std::optional<double> stopLimitDb;  // nothing: the design's attenuation there − 3 dB
    std::optional<double> returnLimitDb;
    bool pass;
};

const MaskRow kMasks[] = {
    {"butterworth_low_pass_defaults", 5, "0", 0, true, {}, {}, {}, 20, {}, {}, true},
    {"butterworth_high_pass_defaults", 5, "0", 0, false, {}, {}, {}, 5, {}, {}, true},
    {"chebyshev_low_pass_defaults", 5, "0.1", 0.1, true, {}, {}, {}, 20, {}, {}, true},
    {"even_chebyshev_low_pass_defaults", 4, "0.5", 0.5, true, {}, {}, {}, 20, {}, {}, true},
    {"every_figure_given_and_met", 5, "0.1", 0.1, true,
     {"--pass-mhz", "8", "--pass-db", "0.2", "--stop-mhz", "25", "--stop-db", "40", "--return-loss-db", "15"},
     8, 0.2, 25, 40, 15, true},
    {"attenuation_not_met", 5, "0", 0, true, {"--stop-db", "35"}, {}, {}, 20, 35, {}, false},
    {"passband_loss_not_met", 5, "0.1", 0.1, true, {"--pass-db", "0.05"}, {}, 0.05, 20, {}, {}, false},
    {"return_loss_not_met", 5, "0.1", 0.1, true, {"--return-loss-db", "20"}, {}, {}, 20, {}, 20, false},
    {"high_pass_stopband_edge_given", 5, "0.1", 0.1, false, {"--stop-mhz", "4"}, {}, {}, 4, {}, {}, true},
};

class CliMaskFigures : public ::testing::TestWithParam<MaskRow> {};

TEST_P(CliMaskFigures, MeasureTheClosedFormOfALosslessDesign) {
    const MaskRow& row = GetParam();
    std::vector<std::string> arguments = {"--n", std::to_string(row.n), "--ripple", row.rippleText, "--q", "none"};
    if (!row.lowpass) arguments.push_back("--highpass");
    arguments.insert(arguments.end(), row.maskArguments.begin(), row.maskArguments.end());
    const json result = clireport(arguments);
    const json& mask = result["mask"];
    ASSERT_TRUE(mask.is_object()) << mask;

    const double cutoffMhz = 10;
    const double lowPassRippleCutoffMhz = ripplecutoffmhz(row.n, row.rippleDb, cutoffMhz);
    const double rippleCutoffMhz =
        row.lowpass ? lowPassRippleCutoffMhz : cutoffMhz * cutoffMhz / lowPassRippleCutoffMhz;
    const double passEdgeMhz = row.passEdgeMhz.value_or(rippleCutoffMhz);
    // Every passband here holds the ripple's peaks (or the Butterworth edge).
    const double passLossDb = row.rippleDb == 0 ? 10 * std::log10(2.0) : row.rippleDb;
    const double stopLossDb = lossdb(row.n, row.rippleDb, cutoffMhz, row.lowpass, row.stopEdgeMhz);

    EXPECT_NEAR(double(mask["pass_mhz"]), passEdgeMhz, 1e-6 * passEdgeMhz);
    EXPECT_NEAR(double(mask["pass_db"]), row.passLimitDb.value_or(passLossDb + 0.5), 1e-3);
    EXPECT_NEAR(double(mask["stop_mhz"]), row.stopEdgeMhz, 1e-12);
    EXPECT_NEAR(double(mask["stop_db"]), row.stopLimitDb.value_or(stopLossDb - 3), 1e-3);
    if (row.returnLimitDb) {
        EXPECT_EQ(mask["return_loss_db"], *row.returnLimitDb);
    } else {
        EXPECT_TRUE(mask["return_loss_db"].is_null());
    }
    EXPECT_NEAR(double(mask["passband_loss_db"]), passLossDb, 1e-3);
    ASSERT_TRUE(mask["cutoff_3db_mhz"].is_number()) << mask;
    EXPECT_NEAR(double(mask["cutoff_3db_mhz"]), cutoffMhz, 1e-6 * cutoffMhz);
    EXPECT_NEAR(double(mask["stopband_attenuation_db"]), stopLossDb, 1e-3);
    EXPECT_NEAR(double(mask["return_loss_min_db"]), returnlossdb(passLossDb), 1e-3);
    EXPECT_EQ(mask["pass"], row.pass);
}

INSTANTIATE_TEST_SUITE_P(Table, CliMaskFigures, ::testing::ValuesIn(kMasks),
                         [](const auto& info) { return std::string(info.param.name); });

struct VerdictRow {
    const char* name;
    std::vector<std::string> arguments;
};

// With inductor losses and standard values there is no closed form, but the verdict
// must follow from the figures and limits that the report gives, and the readable
// report must say the same.
const VerdictRow kVerdicts[] = {
    {"lossy_ideal_default_figures", {"--stop-mhz", "20"}},
    {"lossy_standard_values", {"--c-series", "E24", "--l-series", "E12"}},
    {"coarse_series_against_a_tight_mask", {"--c-series", "E6", "--l-series", "E6", "--pass-db", "0.3"}},
    {"low_q_against_a_return_loss", {"--q", "30", "--return-loss-db", "12"}},
    {"high_pass_e12", {"--highpass", "--c-series", "E12", "--l-series", "E12", "--stop-db", "30"}},
};

class CliMaskVerdict : public ::testing::TestWithParam<VerdictRow> {};

TEST_P(CliMaskVerdict, FollowsFromTheFiguresAndIsPrintedAlike) {
    const json mask = clireport(GetParam().arguments)["mask"];
    ASSERT_TRUE(mask.is_object());
    const bool passes = double(mask["passband_loss_db"]) <= double(mask["pass_db"]) &&
                        double(mask["stopband_attenuation_db"]) >= double(mask["stop_db"]) &&
                        (mask["return_loss_db"].is_null() ||
                         double(mask["return_loss_min_db"]) >= double(mask["return_loss_db"]));
    EXPECT_EQ(mask["pass"], passes) << mask;

    const CliOutcome outcome = runcli(GetParam().arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_THAT(outcome.out, HasSubstr(passes ? "\nThe filter meets the mask.\n" : "\nThe filter fails the mask: "));
}

INSTANTIATE_TEST_SUITE_P(Table, CliMaskVerdict, ::testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::cli
