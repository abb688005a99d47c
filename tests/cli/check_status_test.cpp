// What a script reads from tarvo-cli about a design: --require-pass's exit status, the
// response at given frequencies (--at-mhz), and the run's decimal separator in its
// defaults and its report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "support/cli_run.h"

namespace tarvo::cli {
namespace {

using tarvo::testing::CliOutcome;
using tarvo::testing::runcli;
using ::testing::HasSubstr;

struct StatusRow {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* verdict;  // the last line of the mask's verdict in the report, or ""
};

void PrintTo(const StatusRow& row, std::ostream* out) { *out << row.name; }

// The Chebyshev of order 3 and 0.1 dB ripple loses about 20 dB at twice its 3 dB cutoff
// (|S21|^2 = 1/(1 + eps^2 T3^2(w/wp)), wp = 0.7853 wc), far from 40 dB; the default mask
// is made from the design's own figures with margins (0.5 dB, 3 dB), which it meets.
const StatusRow kStatuses[] = {
    {"default_mask_is_met", {"--require-pass"}, 0, "The filter meets the mask."},
    {"failed_mask_without_the_option_succeeds", {"--n", "3", "--stop-db", "40"}, 0,
     "The filter fails the mask: stopband attenuation."},
    {"failed_mask_exits_with_three", {"--n", "3", "--stop-db", "40", "--require-pass"}, 3,
     "The filter fails the mask: stopband attenuation."},
    {"failed_band_exits_with_three",
     {"--band", "bandpass", "--lower-mhz", "95", "--upper-mhz", "105", "--n", "3", "--stop-db", "60",
      "--require-pass"},
     3, "The filter fails the mask: stopband attenuation."},
    {"standard_values_judged", {"--n", "7", "--c-series", "E6", "--l-series", "E6", "--pass-db", "0.2",
                                "--require-pass"},
     3, "The filter fails the mask: passband loss."},
    {"failed_step_wins", {"--n", "abc", "--require-pass"}, 1, ""},
};

class CliRequirePass : public ::testing::TestWithParam<StatusRow> {};

// The status tells the script; the report says why, as it does without the option.
TEST_P(CliRequirePass, ExitsWithTheMasksVerdict) {
    const StatusRow& row = GetParam();
    const CliOutcome outcome = runcli(row.arguments);
    EXPECT_EQ(outcome.status, row.status) << outcome.err;
    if (std::string(row.verdict).empty()) {
        EXPECT_THAT(outcome.out, ::testing::Not(HasSubstr("mask")));
    } else {
        EXPECT_THAT(outcome.out, HasSubstr("\n" + std::string(row.verdict) + "\n"));
    }
    if (row.status != 1) {
        EXPECT_EQ(outcome.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliRequirePass, ::testing::ValuesIn(kStatuses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliRequirePassJson, ReportsTheFailureAndExitsWithThree) {
    const CliOutcome outcome = runcli({"--n", "3", "--stop-db", "40", "--require-pass", "--json"});
    EXPECT_EQ(outcome.status, 3);
    const auto report = nlohmann::ordered_json::parse(outcome.out);
    EXPECT_EQ(report["mask"]["pass"], false);
    EXPECT_EQ(report["error"], nullptr);
}

// A lossless Butterworth low pass of order 3 (--q none), 3 dB cutoff fc = 10 MHz, against
// its closed forms: |S21|^2 = 1 / (1 + (f/fc)^6), |S11|^2 = 1 - |S21|^2, and the group
// delay sum over the poles p = -1, -1/2 +- j sqrt(3)/2 of -Re p / ((w - Im p)^2 + (Re p)^2),
// w = f/fc, in units of 1/(2 pi fc): 2 at DC and 2.5 at the cutoff.
TEST(CliAtFrequencies, GivesTheResponseOfTheClosedForm) {
    const auto report =
        tarvo::testing::clireport({"--n", "3", "--ripple", "0", "--q", "none", "--at-mhz", "0,10,20"});
    const auto& at = report["at"];
    ASSERT_EQ(at.size(), 3U);
    const double unitNs = 1e3 / (2 * std::numbers::pi * 10);
    const double s21Db[] = {0, -10 * std::log10(2.0), -10 * std::log10(65.0)};
    const double s11Db[] = {-INFINITY, -10 * std::log10(2.0), 10 * std::log10(64.0 / 65.0)};
    const double delayNs[] = {2 * unitNs, 2.5 * unitNs, std::nan("")};
    const double frequencyMhz[] = {0, 10, 20};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(at[i]["f_mhz"], frequencyMhz[i]);
        EXPECT_NEAR(at[i]["s21_db"].get<double>(), s21Db[i], 1e-9) << i;
        if (std::isfinite(s11Db[i])) {
            EXPECT_NEAR(at[i]["s11_db"].get<double>(), s11Db[i], 1e-9) << i;
        } else {
            // Matched exactly at DC, or within rounding of it: far below any reflection.
            EXPECT_TRUE(at[i]["s11_db"].is_null() || at[i]["s11_db"].get<double>() < -200) << at[i];
        }
        if (!std::isnan(delayNs[i])) {
            EXPECT_NEAR(at[i]["group_delay_ns"].get<double>(), delayNs[i], 1e-9) << i;
        }
    }
    const std::vector<std::string> keys = tarvo::testing::keysof(at[0]);
    EXPECT_THAT(keys, ::testing::ElementsAre("f_mhz", "s21_db", "s11_db", "group_delay_ns"));
}

TEST(CliAtFrequencies, PrintsOneRowPerFrequencyInTheOrderGiven) {
    const CliOutcome outcome = runcli({"--n", "3", "--ripple", "0", "--q", "none", "--at-mhz", "20,10"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_THAT(outcome.out, HasSubstr("\nResponse at the frequencies asked, lossless inductors (the Q text does not "
                                       "read)\n"
                                       "f (MHz)       S21 (dB)      S11 (dB)      Group delay (ns)\n"
                                       "20            -18.129       -0.067        "));
    EXPECT_THAT(outcome.out, HasSubstr("\n10            -3.010        -3.010        39.789\n"));
}

// Where "," is the decimal separator, ";" parts the frequencies.
TEST(CliAtFrequencies, ReadsTheRunsDecimalSeparator) {
    const auto report = tarvo::testing::clireport(
        {"--decimal-separator", ",", "--n", "3", "--ripple", "0", "--at-mhz", "10;20,5"});
    ASSERT_EQ(report["at"].size(), 2U);
    EXPECT_EQ(report["at"][0]["f_mhz"], 10.0);
    EXPECT_EQ(report["at"][1]["f_mhz"], 20.5);
}

using RefusedRow = tarvo::testing::UsageErrorRow;

const RefusedRow kRefused[] = {
    {"empty_entry", {"--at-mhz", "5,,6"}, "--at-mhz '5,,6' needs frequencies in MHz separated by ','"},
    {"empty_list", {"--at-mhz="}, "--at-mhz '' needs frequencies in MHz separated by ','"},
    {"not_a_number", {"--at-mhz", "5,x"}, "--at-mhz: "},
    {"negative", {"--at-mhz", "-1"}, "--at-mhz must not be negative, not '-1'"},
    {"comma_list_with_a_comma_separator", {"--decimal-separator", ",", "--at-mhz", "5,6;x"}, "--at-mhz: "},
    {"with_suggest",
     {"--suggest", "--pass-mhz", "10", "--pass-db", "1", "--stop-mhz", "20", "--stop-db", "40", "--at-mhz", "5"},
     "--at-mhz needs a design"},
    {"require_pass_with_suggest",
     {"--suggest", "--pass-mhz", "10", "--pass-db", "1", "--stop-mhz", "20", "--stop-db", "40", "--require-pass"},
     "--require-pass needs a design"},
};

class CliAtFrequenciesRefused : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(CliAtFrequenciesRefused, AsAUsageError) {
    tarvo::testing::expectusageerror(runcli(GetParam().arguments), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Table, CliAtFrequenciesRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliAtFrequencies, AtDirectCurrentOfAHighPassIsAFailedStep) {
    const CliOutcome outcome = runcli({"--highpass", "--at-mhz", "0"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.err, "");
}

struct VerdictRow {
    const char* name;
    std::vector<std::string> arguments;
    const char* line;  // the verdict's line of the 3 dB points
};

void PrintTo(const VerdictRow& row, std::ostream* out) { *out << row.name; }

const VerdictRow kVerdicts[] = {
    // A 1 % wide coupled band pass with E24 capacitors misses its band: neither it nor its
    // ideal design crosses 3 dB between the mask's edges.
    {"neither_crosses",
     {"--band", "bandpass", "--center-mhz", "100", "--bandwidth-mhz", "2", "--n", "5", "--topology", "coupled",
      "--c-series", "E24"},
     "3 dB points not between the edges, nor for the ideal values"},
    // An upper stopband edge just above the ripple band (104.378 MHz), below the ideal
    // design's upper 3 dB point (104.54 MHz).
    {"ideal_crosses_once",
     {"--band", "bandpass", "--lower-mhz", "95", "--upper-mhz", "105", "--n", "5", "--stop-upper-mhz", "104.5",
      "--c-series", "E24"},
     "3 dB points not between the edges (ideal 95.4856 MHz, the upper one not between the edges)"},
    {"ideal_crosses_twice",
     {"--band", "bandpass", "--lower-mhz", "95", "--upper-mhz", "105", "--n", "5", "--stop-upper-mhz", "105.5",
      "--c-series", "E24"},
     "3 dB points not between the edges (ideal 95.4856 MHz and 104.54 MHz)"},
};

class CliVerdict : public ::testing::TestWithParam<VerdictRow> {};

// The verdict says once what is not there.
TEST_P(CliVerdict, SaysOnceWhatIsNotThere) {
    const CliOutcome outcome = runcli(GetParam().arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_THAT(outcome.out, HasSubstr("\n" + std::string(GetParam().line) + "\n"));
    EXPECT_THAT(outcome.out, ::testing::Not(HasSubstr("edges and not between")));
}

INSTANTIATE_TEST_SUITE_P(Table, CliVerdict, ::testing::ValuesIn(kVerdicts),
                         [](const auto& info) { return std::string(info.param.name); });

// The same band pass with 4 % parts: one trial in 10,000 meets the mask, three with the
// best part in half its tolerance. Both read 0.0 %, and buying that part changes nothing
// the report shows.
TEST(CliToleranceAdvice, GivesNoAdviceThatChangesNothingShown) {
    const std::vector<std::string> arguments = {"--band", "bandpass", "--center-mhz", "100", "--bandwidth-mhz", "2",
                                                "--n", "5", "--topology", "coupled", "--monte-carlo", "10000",
                                                "--c-tol", "4", "--l-tol", "4"};
    const auto montecarlo = tarvo::testing::clireport(arguments)["montecarlo"];
    ASSERT_GT(montecarlo["advice"][0]["yield_at_half_tolerance"].get<double>(), montecarlo["yield"].get<double>());
    ASSERT_LT(montecarlo["advice"][0]["yield_at_half_tolerance"].get<double>(), 0.0005);
    const CliOutcome outcome = runcli(arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_THAT(outcome.out, ::testing::Not(HasSubstr("\nBuy ")));
    EXPECT_THAT(outcome.out, HasSubstr("\nNo single part in half its tolerance raises the yield above 0.0 %.\n"));
}

// With "," the left-out texts are the start-up texts written with it: the ripple is 0,1.
TEST(CliDecimalSeparator, TheDefaultsFollowIt) {
    const auto report = tarvo::testing::clireport({"--decimal-separator", ","});
    EXPECT_EQ(report["error"], nullptr);
    EXPECT_EQ(report["Edit2"], "0,1");
    EXPECT_EQ(report["design"]["ripple_db"], 0.1);
}

// Every number of a readable report is in the run's separator: none is written with "."
// between digits, also where the wording is shared with the files.
TEST(CliDecimalSeparator, TheReportsFollowIt) {
    const std::vector<std::vector<std::string>> runs = {
        {"--decimal-separator", ",", "--band", "bandpass", "--center-mhz", "145", "--bandwidth-mhz", "4", "--n", "3",
         "--stop-db", "20", "--at-mhz", "145"},
        {"--decimal-separator", ",", "--band", "bandpass", "--lower-mhz", "95", "--upper-mhz", "105", "--n", "5",
         "--topology", "coupled"},
        {"--decimal-separator", ",", "--family", "elliptic", "--n", "5", "--elliptic-db", "50", "--c-series", "E24"},
        {"--decimal-separator", ",", "--n", "7", "--c-series", "E24", "--l-series", "E12", "--monte-carlo", "200",
         "--c-tol", "5", "--l-tol", "5"},
    };
    const std::regex pointBetweenDigits("[0-9][.][0-9]");
    for (const auto& arguments : runs) {
        const CliOutcome outcome = runcli(arguments);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_FALSE(std::regex_search(outcome.out, pointBetweenDigits)) << outcome.out;
        EXPECT_THAT(outcome.out, ::testing::ContainsRegex("[0-9],[0-9]"));
    }
}

}  // namespace
}  // namespace tarvo::cli
