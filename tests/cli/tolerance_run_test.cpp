// tarvo-cli's tolerance analysis, run in process: the "montecarlo" JSON and its keys
// beside the existing ones, the results against the library's runtolerance for the same
// ladder, mask and settings (the engine is under its own tests; here the point is that
// the command line hands it the right ones), reproducibility, the readable section, the
// failures and the progress line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/design_check.h"
#include "analysis/frequency_sweep.h"
#include "analysis/tolerance_analysis.h"
#include "support/cli_run.h"
#include "support/designed_ladder.h"
#include "support/temporary_folder.h"

namespace tarvo::cli {
namespace {

// Ordered, so that the order of the keys can be checked.
using json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using tarvo::testing::clireport;
using tarvo::testing::CliOutcome;
using tarvo::testing::keysof;
using tarvo::testing::runcli;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// ---- the JSON keys --------------------------------------------------------------------

TEST(CliToleranceJson, AddsMontecarloAfterEveryExistingKeyAndChangesNone) {
    const std::vector<std::string> design = {"--c-series", "E24", "--l-series", "E12", "--suggest-n"};
    std::vector<std::string> analysed = design;
    analysed.insert(analysed.end(), {"--monte-carlo", "40", "--c-tol", "2.5", "--l-tol", "5", "--distribution",
                                     "gaussian", "--seed", "18446744073709551615", "--threads", "1"});
    const json before = clireport(design);
    json after = clireport(analysed);

    std::vector<std::string> keys = keysof(before);
    keys.push_back("montecarlo");
    EXPECT_EQ(keysof(after), keys);
    const json montecarlo = after["montecarlo"];
    after.erase("montecarlo");
    EXPECT_EQ(after, before);

    EXPECT_THAT(keysof(montecarlo), ElementsAre("trials", "seed", "distribution", "c_tol_pct", "l_tol_pct", "c_tol_pf",
                                                "c_tol_pf_below", "yield", "yield_ci95", "figures", "advice"));
    EXPECT_EQ(montecarlo["trials"], 40);
    EXPECT_TRUE(montecarlo["seed"].is_number_unsigned());
    EXPECT_EQ(montecarlo["seed"].get<std::uint64_t>(), 18446744073709551615u);
    EXPECT_EQ(montecarlo["distribution"], "gaussian");
    EXPECT_EQ(montecarlo["c_tol_pct"], 2.5);
    EXPECT_EQ(montecarlo["l_tol_pct"], 5.0);
    EXPECT_TRUE(montecarlo["c_tol_pf"].is_null());
    EXPECT_EQ(montecarlo["c_tol_pf_below"], 10.0);  // the line between codes B, C, D and F, G, J
    ASSERT_EQ(montecarlo["yield_ci95"].size(), 2u);
    EXPECT_LE(montecarlo["yield_ci95"][0].get<double>(), montecarlo["yield"].get<double>());
    EXPECT_GE(montecarlo["yield_ci95"][1].get<double>(), montecarlo["yield"].get<double>());
    EXPECT_THAT(keysof(montecarlo["figures"]),
                ElementsAre("passband_loss_db", "cutoff_3db_mhz", "stopband_attenuation_db", "return_loss_min_db"));
    for (const auto& [name, figure] : montecarlo["figures"].items()) {
        EXPECT_THAT(keysof(figure), ElementsAre("min", "p5", "p50", "p95", "max")) << name;
    }
    // The 5-element low pass: C1, L2, C3, L4, C5.
    ASSERT_EQ(montecarlo["advice"].size(), 5u);
    std::vector<int> elements;
    for (const json& part : montecarlo["advice"]) {
        EXPECT_THAT(keysof(part), ElementsAre("k", "part", "yield_at_half_tolerance"));
        EXPECT_EQ(part["part"], part["k"].get<int>() % 2 == 1 ? "cap" : "ind");
        elements.push_back(part["k"]);
    }
    std::sort(elements.begin(), elements.end());
    EXPECT_THAT(elements, ElementsAre(1, 2, 3, 4, 5));
}

// ---- the same as the library's analysis -----------------------------------------------

struct AgreementRow {
    const char* name;
    std::vector<std::string> arguments;  // the design, mask and analysis on the command line
    tarvo::testing::DesignInput design;  // the same design for the library
    StandardValueChoice choice;
    std::optional<double> stopAttenuationMinDb;  // the mask figures given, the rest default
    std::optional<double> returnLossMinDb;
    ToleranceSettings settings;
};

const AgreementRow kAgreements[] = {
    {"standard_values_uniform",
     {"--c-series", "E24", "--l-series", "E12", "--monte-carlo", "300", "--c-tol", "5", "--l-tol", "5"},
     {"5 elements 0.1 dB", "5", "0.1", true, true, 250.0L},
     {.capacitorSeries = ESeries::E24, .inductorSeries = ESeries::E12},
     std::nullopt,
     std::nullopt,
     {.capacitorTolerancePercent = 5, .inductorTolerancePercent = 5, .trials = 300, .seed = 1}},
    {"ideal_values_gaussian_given_mask",
     {"--n", "7", "--stop-db", "45", "--monte-carlo", "257", "--c-tol", "2", "--l-tol", "10", "--distribution",
      "gaussian", "--seed", "99"},
     {"7 elements 0.1 dB", "7", "0.1", true, true, 250.0L},
     {},
     45,
     std::nullopt,
     {.capacitorTolerancePercent = 2, .inductorTolerancePercent = 10,
      .distribution = ToleranceDistribution::Gaussian, .trials = 257, .seed = 99}},
    {"high_pass_series_first_return_loss",
     {"--n", "4", "--ripple", "0.5", "--highpass", "--series", "--q", "100", "--return-loss-db", "9",
      "--c-series", "E12", "--monte-carlo", "130", "--c-tol", "10", "--l-tol", "1", "--seed", "5"},
     {"4 elements 0.5 dB high pass", "4", "0.5", false, false, 100.0L},
     {.capacitorSeries = ESeries::E12},
     std::nullopt,
     9,
     {.capacitorTolerancePercent = 10, .inductorTolerancePercent = 1, .trials = 130, .seed = 5}},
};

class CliToleranceAgreement : public ::testing::TestWithParam<AgreementRow> {};

TEST_P(CliToleranceAgreement, ReportsWhatTheLibraryFinds) {
    const AgreementRow& row = GetParam();
    MaskEntries entries;
    entries.stopAttenuationMinDb = row.stopAttenuationMinDb;
    entries.returnLossMinDb = row.returnLossMinDb;
    const DesignCheck check = checkdesign(tarvo::testing::designedladder(row.design), row.choice, entries);
    ASSERT_TRUE(check.mask.has_value());
    // Any envelope span: the figures, yield and advice do not depend on it.
    const ToleranceResult expected =
        runtolerance(check.analysed, *check.mask, row.settings, defaultspan(check.analysed));

    const json montecarlo = clireport(row.arguments)["montecarlo"];
    EXPECT_EQ(montecarlo["yield"].get<double>(), expected.yield);
    EXPECT_EQ(montecarlo["yield_ci95"][0].get<double>(), expected.yieldLow95);
    EXPECT_EQ(montecarlo["yield_ci95"][1].get<double>(), expected.yieldHigh95);
    const char* names[] = {"passband_loss_db", "cutoff_3db_mhz", "stopband_attenuation_db", "return_loss_min_db"};
    for (std::size_t i = 0; i < 4; ++i) {
        const json& figure = montecarlo["figures"][names[i]];
        const FigureSpread& spread = expected.figures[i];
        SCOPED_TRACE(names[i]);
        if (spread.count == 0) {
            EXPECT_TRUE(figure["p50"].is_null());
            continue;
        }
        EXPECT_EQ(figure["min"].get<double>(), spread.min);
        EXPECT_EQ(figure["p5"].get<double>(), spread.p5);
        EXPECT_EQ(figure["p50"].get<double>(), spread.p50);
        EXPECT_EQ(figure["p95"].get<double>(), spread.p95);
        EXPECT_EQ(figure["max"].get<double>(), spread.max);
    }
    ASSERT_EQ(montecarlo["advice"].size(), expected.advice.size());
    for (std::size_t i = 0; i < expected.advice.size(); ++i) {
        const json& part = montecarlo["advice"][i];
        EXPECT_EQ(part["k"], expected.advice[i].k) << i;
        EXPECT_EQ(part["part"], expected.advice[i].kind == PartKind::Capacitor ? "cap" : "ind") << i;
        EXPECT_EQ(part["yield_at_half_tolerance"].get<double>(), expected.advice[i].yieldAtHalfTolerance) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliToleranceAgreement, ::testing::ValuesIn(kAgreements),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- reproducible ---------------------------------------------------------------------

// The seed, not the threads, decides the results; a seed left out is 1.
TEST(CliToleranceJson, SameSeedSameReportWhateverTheThreads) {
    const std::vector<std::string> analysis = {"--c-series", "E12", "--monte-carlo", "300", "--c-tol", "5",
                                               "--l-tol", "5"};
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments = analysis;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return clireport(arguments).dump();
    };
    const std::string oneThread = with({"--seed", "1", "--threads", "1"});
    EXPECT_EQ(with({"--seed", "1", "--threads", "2"}), oneThread);
    EXPECT_EQ(with({"--threads", "2"}), oneThread);
    EXPECT_NE(with({"--seed", "2", "--threads", "1"}), oneThread);
}

// ---- without tolerance every trial is the nominal design ------------------------------

struct ExactPartsRow {
    const char* name;
    std::vector<std::string> arguments;
    double yield;  // 1 when the nominal design meets the mask, else 0
};

const ExactPartsRow kExactParts[] = {
    {"nominal_meets_the_mask", {"--c-series", "E24", "--l-series", "E12"}, 1},
    {"nominal_misses_the_stopband", {"--stop-db", "200"}, 0},
    {"nominal_misses_the_return_loss", {"--n", "7", "--return-loss-db", "60"}, 0},
    // The 3 dB edge near 10 MHz lies beyond the stopband edge: no trial has a cutoff.
    {"nominal_crosses_3db_beyond_the_edges", {"--pass-mhz", "5", "--stop-mhz", "6"}, 1},
};

class CliToleranceExactParts : public ::testing::TestWithParam<ExactPartsRow> {};

TEST_P(CliToleranceExactParts, YieldIsAllOrNothingAsTheNominalIsJudged) {
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"--monte-carlo", "70", "--c-tol", "0", "--l-tol", "0"});
    const json result = clireport(arguments);
    const json& montecarlo = result["montecarlo"];
    EXPECT_EQ(result["mask"]["pass"], GetParam().yield == 1);
    EXPECT_EQ(montecarlo["yield"].get<double>(), GetParam().yield);
    for (const json& part : montecarlo["advice"]) {
        EXPECT_EQ(part["yield_at_half_tolerance"].get<double>(), GetParam().yield) << part;
    }
    // Every trial measures the nominal ladder, to the 0.001 dB of the engine.
    for (const char* name : {"passband_loss_db", "stopband_attenuation_db", "return_loss_min_db"}) {
        const double nominal = result["mask"][name];
        EXPECT_NEAR(montecarlo["figures"][name]["min"].get<double>(), nominal, 1e-3) << name;
        EXPECT_NEAR(montecarlo["figures"][name]["max"].get<double>(), nominal, 1e-3) << name;
    }
    // The cutoff to 1e-6 relative, or none in any trial when the nominal has none.
    const json& cutoff = montecarlo["figures"]["cutoff_3db_mhz"];
    for (const char* statistic : {"min", "p5", "p50", "p95", "max"}) {
        if (result["mask"]["cutoff_3db_mhz"].is_null()) {
            EXPECT_TRUE(cutoff[statistic].is_null()) << statistic;
        } else {
            const double nominal = result["mask"]["cutoff_3db_mhz"];
            EXPECT_NEAR(cutoff[statistic].get<double>(), nominal, 1e-6 * nominal) << statistic;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliToleranceExactParts, ::testing::ValuesIn(kExactParts),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the readable section -------------------------------------------------------------

// The line of text that starts with `start`, or "" when there is none.
std::string linestarting(const std::string& text, const std::string& start) {
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        if (line.starts_with(start)) return line;
    }
    return "";
}

// The numbers of a line in order, each a run of digits with at most the one-character
// decimal separator inside: "C3 in 2,5 %" gives 3 and 2.5.
std::vector<double> numbersin(const std::string& line, char separator) {
    std::vector<double> numbers;
    std::string digits;
    const auto flush = [&] {
        if (digits.find_first_of("0123456789") != std::string::npos) numbers.push_back(std::stod(digits));
        digits.clear();
    };
    for (char c : line) {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (c == separator && !digits.empty()) {
            digits += '.';
        } else {
            flush();
        }
    }
    flush();
    return numbers;
}

struct SectionRow {
    const char* name;
    char separator;
    std::vector<std::string> arguments;
    const char* settingsLine;
    bool buys;  // the advice names a part to buy; else every trial passes
};

const SectionRow kSections[] = {
    {"half_tolerance_advice", '.',
     {"--c-series", "E24", "--l-series", "E12", "--stop-db", "40", "--monte-carlo", "300", "--c-tol", "5",
      "--l-tol", "5"},
     "Tolerance analysis: 300 trials, capacitors 5 %, inductors 5 %, uniform, seed 1", true},
    {"advice_in_the_decimal_separator", ',',
     {"--decimal-separator", ",", "--ripple", "0,1", "--monte-carlo", "300", "--c-tol", "5", "--l-tol", "1,5",
      "--distribution", "gaussian", "--seed", "3", "--stop-db", "40,5"},
     "Tolerance analysis: 300 trials, capacitors 5 %, inductors 1,5 %, gaussian, seed 3", true},
    {"every_trial_meets_the_mask", '.', {"--monte-carlo", "20", "--c-tol", "0", "--l-tol", "0"},
     "Tolerance analysis: 20 trials, capacitors 0 %, inductors 0 %, uniform, seed 1", false},
};

class CliToleranceSection : public ::testing::TestWithParam<SectionRow> {};

TEST_P(CliToleranceSection, GivesTheYieldAndTheAdviceOfTheJson) {
    const SectionRow& row = GetParam();
    const CliOutcome readable = runcli(row.arguments);
    ASSERT_EQ(readable.status, 0) << readable.err;
    std::vector<std::string> arguments = row.arguments;
    arguments.push_back("--json");
    const json montecarlo = json::parse(runcli(arguments).out)["montecarlo"];
    const std::string& text = readable.out;
    const double yieldPercent = 100 * montecarlo["yield"].get<double>();

    EXPECT_THAT(text, HasSubstr("\nRequirement mask on the "));  // the nominal verdict
    EXPECT_EQ(linestarting(text, "Tolerance analysis: "), row.settingsLine);
    const std::string yield = linestarting(text, "Yield ");
    EXPECT_THAT(yield, ::testing::MatchesRegex("Yield [0-9.,]+ % \\(95 % interval [0-9.,]+ % to [0-9.,]+ %\\): "
                                               "[0-9]+ of [0-9]+ trials meet the mask"));
    const std::vector<double> figures = numbersin(yield, row.separator);
    ASSERT_EQ(figures.size(), 6u) << yield;  // yield, 95, low, high, passed, trials
    const double trials = montecarlo["trials"];
    EXPECT_NEAR(figures[0], yieldPercent, 0.05);
    EXPECT_NEAR(figures[2], 100 * montecarlo["yield_ci95"][0].get<double>(), 0.05);
    EXPECT_NEAR(figures[3], 100 * montecarlo["yield_ci95"][1].get<double>(), 0.05);
    EXPECT_EQ(figures[4], std::round(montecarlo["yield"].get<double>() * trials));
    EXPECT_EQ(figures[5], trials);
    for (const char* heading : {"Passband loss (dB) ", "3 dB cutoff (MHz) ", "Stopband attenuation (dB) ",
                                "Passband return loss (dB) "}) {
        EXPECT_NE(linestarting(text, heading), "") << heading;
    }

    if (!row.buys) {
        EXPECT_NE(linestarting(text, "Every trial meets the mask: no part needs a tighter tolerance."), "");
        EXPECT_EQ(linestarting(text, "Buy "), "");
        return;
    }
    const std::string advice = linestarting(text, "Buy ");
    EXPECT_THAT(advice, ::testing::MatchesRegex("Buy [CL][0-9]+ in [0-9.,]+ %: yield [0-9.,]+ % -> [0-9.,]+ %"));
    const std::vector<double> parts = numbersin(advice, row.separator);
    ASSERT_EQ(parts.size(), 4u) << advice;  // element, half tolerance, yield, yield after
    const json& best = montecarlo["advice"][0];
    const bool capacitor = best["part"] == "cap";
    EXPECT_EQ(advice.substr(4, 1), capacitor ? "C" : "L");
    EXPECT_EQ(parts[0], best["k"].get<int>());
    EXPECT_EQ(parts[1], montecarlo[capacitor ? "c_tol_pct" : "l_tol_pct"].get<double>() / 2);
    EXPECT_NEAR(parts[2], yieldPercent, 0.05);
    EXPECT_NEAR(parts[3], 100 * best["yield_at_half_tolerance"].get<double>(), 0.05);
    EXPECT_GT(best["yield_at_half_tolerance"].get<double>(), montecarlo["yield"].get<double>());
}

INSTANTIATE_TEST_SUITE_P(Table, CliToleranceSection, ::testing::ValuesIn(kSections),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- failures -------------------------------------------------------------------------

struct FailureRow {
    const char* name;
    std::vector<std::string> arguments;
    const char* error;
};

const FailureRow kFailures[] = {
    {"design_with_no_elements", {"--n", "0", "--ripple", "0"}, "The design has no elements to analyse.\n"},
    {"design_that_fails", {"--n", "abc"}, "'abc' is not a valid integer value.\n"},
    {"check_that_fails", {"--q", "0"}, "The inductor Q must be above 0.\n"},
};

class CliToleranceFailure : public ::testing::TestWithParam<FailureRow> {};

TEST_P(CliToleranceFailure, StepFailsAndTheAnalysisIsNull) {
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"--monte-carlo", "10", "--c-tol", "5", "--l-tol", "5", "--json"});
    const CliOutcome outcome = runcli(arguments);
    EXPECT_EQ(outcome.status, kExitStepFailed);
    EXPECT_EQ(outcome.err, GetParam().error);
    const json result = json::parse(outcome.out);
    ASSERT_TRUE(result.contains("montecarlo"));
    EXPECT_TRUE(result["montecarlo"].is_null());
    EXPECT_EQ(result["error"].get<std::string>() + "\n", outcome.err);
}

INSTANTIATE_TEST_SUITE_P(Table, CliToleranceFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the progress line ----------------------------------------------------------------

// With no quiet time the line appears at the first report of the analysis (every 20 ms),
// so the run is made long enough: the 30-element design on one thread, about 0.2 s.
TEST(CliToleranceProgress, DrawnAndClearedOnATerminalOnly) {
    const std::vector<std::string> arguments = {"--n", "30", "--monte-carlo", "1500", "--c-tol", "5",
                                                "--l-tol", "5", "--threads", "1"};
    const CliOutcome terminal = runcli(arguments, {.shown = true, .quiet = 0ms, .interval = 0ms});
    ASSERT_EQ(terminal.status, 0) << terminal.err;
    EXPECT_THAT(terminal.err, ::testing::StartsWith("\rTolerance analysis of 1500 trials: "));
    EXPECT_THAT(terminal.err, ::testing::MatchesRegex("(\rTolerance analysis of 1500 trials: [0-9]+ % *)+\r *\r"));

    const CliOutcome file = runcli(arguments, {.shown = false, .quiet = 0ms, .interval = 0ms});
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(file.err, "");
    EXPECT_EQ(file.out, terminal.out);
}

// ---- small capacitors with a tolerance in pF -------------------------------------------

// A 5-element 0.1 dB Chebyshev low pass with a 3 dB cutoff of 900 MHz into 50 ohms: its
// capacitors, 4.60 and 7.93 pF as the design lists them, are all below 10 pF and so take
// --c-tol-pf; its inductors take --l-tol.
const std::vector<std::string> kUhfLowPass = {"--n", "5", "--ripple", "0.1", "--cutoff", "900", "--load", "50"};

std::vector<std::vector<std::string>> csvrows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

TEST(CliTolerancePicofarads, SmallCapacitorsStrayByPicofaradsAndInductorsByPercent) {
    tarvo::testing::TemporaryFolder folder;
    std::vector<std::string> arguments = kUhfLowPass;
    arguments.insert(arguments.end(), {"--monte-carlo", "300", "--c-tol", "5", "--l-tol", "2", "--c-tol-pf", "0.25",
                                       "--c-series", "E24", "--l-series", "E12", "--trials-csv",
                                       folder.file("trials.csv"), "--bom", folder.file("bom.csv"), "--json"});
    const CliOutcome outcome = runcli(arguments);
    ASSERT_EQ(outcome.status, kExitSucceeded) << outcome.err;
    const json report = json::parse(outcome.out);
    EXPECT_EQ(report["montecarlo"]["c_tol_pf"], 0.25);
    EXPECT_EQ(report["montecarlo"]["c_tol_pct"], 5.0);

    const auto rows = csvrows(tarvo::testing::readbytes(folder.file("trials.csv")));
    ASSERT_EQ(rows.size(), 301u);
    ASSERT_THAT(std::vector<std::string>(rows[0].begin(), rows[0].begin() + 6),
                ElementsAre("trial", "C1", "L2", "C3", "L4", "C5"));
    const json& ladder = report["ladder"];
    ASSERT_EQ(ladder.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        const double nominal = ladder[k]["standard"].get<double>();  // the values analysed
        const bool capacitor = ladder[k]["part"] == "cap";
        if (capacitor) {
            ASSERT_LT(nominal, 10.0);
        }
        double largest = 0;  // the largest deviation drawn, in pF or as a fraction
        for (std::size_t trial = 1; trial < rows.size(); ++trial) {
            const double value = std::stod(rows[trial][k + 1]);
            const double deviation = capacitor ? value - nominal : value / nominal - 1;
            largest = std::max(largest, std::fabs(deviation));
        }
        // Within ±0.25 pF or ±2 %, and using nearly all of it: 300 uniform draws all within
        // 90 % of the range have a chance of 0.9^300, some 2e-14.
        const double tolerance = capacitor ? 0.25 : 0.02;
        EXPECT_LE(largest, tolerance * (1 + 1e-12)) << ladder[k]["part"];
        EXPECT_GT(largest, 0.9 * tolerance) << ladder[k]["part"];
    }

    const std::string purchase = tarvo::testing::readbytes(folder.file("bom-purchase.csv"));
    // The symmetric design buys its ends alike: one row each for C1 and C5, L2 and L4.
    EXPECT_THAT(purchase, HasSubstr(",pF,E24,0.25,pF,2,C1 C5\n"));
    EXPECT_THAT(purchase, HasSubstr(",nH,E12,2,%,2,L2 L4\n"));
}

struct PicofaradRefusalRow {
    const char* name;
    const char* picofarads;
    int status;
    const char* error;  // what standard error starts with
};

const PicofaradRefusalRow kPicofaradRefusals[] = {
    {"negative", "-0.25", kExitUsageError, "tarvo-cli: --c-tol-pf must not be negative, not '-0.25'\n"},
    {"unreadable", "quarter", kExitUsageError, "tarvo-cli: --c-tol-pf: 'quarter' is not a valid floating point value\n"},
    // Known only with the design: C1, 4.60 pF, cannot stray by 5 pF either way.
    {"not_below_the_smallest_capacitor", "5", kExitStepFailed,
     "The capacitor tolerance of \u00B15 pF must be below C1's 4.60"},
};

class CliTolerancePicofaradRefused : public ::testing::TestWithParam<PicofaradRefusalRow> {};

TEST_P(CliTolerancePicofaradRefused, WritesNothing) {
    tarvo::testing::TemporaryFolder folder;
    std::vector<std::string> arguments = kUhfLowPass;
    arguments.insert(arguments.end(), {"--monte-carlo", "10", "--c-tol", "5", "--l-tol", "5", "--c-tol-pf",
                                       GetParam().picofarads, "--trials-csv", folder.file("trials.csv"), "--bom",
                                       folder.file("bom.csv"), "--response", folder.file("response.csv")});
    const CliOutcome outcome = runcli(arguments);
    EXPECT_EQ(outcome.status, GetParam().status);
    EXPECT_THAT(outcome.err, ::testing::StartsWith(GetParam().error));
    EXPECT_TRUE(folder.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, CliTolerancePicofaradRefused, ::testing::ValuesIn(kPicofaradRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::cli
