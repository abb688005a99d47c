// What tarvo-cli's check of a design does to its outputs: the response and netlist of the
// standard-value ladder, the circuit file it leaves alone, the suggested N, the readable
// sections, and the exit status when a series, a mask figure or the check is refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/frequency_sweep.h"
#include "cli/cli_program.h"
#include "cli/command_line.h"
#include "support/cli_run.h"
#include "support/temporary_folder.h"
#include "support/text_lines.h"

namespace tarvo::cli {
namespace {

using nlohmann::json;
using tarvo::testing::CliOutcome;
using tarvo::testing::lines;
using tarvo::testing::readbytes;
using tarvo::testing::runcli;
using tarvo::testing::TemporaryFolder;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The last word of the netlist line that starts with `name`, without its scale suffix.
double netlistvalue(const std::string& netlist, const std::string& name) {
    for (const std::string& line : lines(netlist)) {
        if (!line.starts_with(name + " ")) continue;
        std::string value = line.substr(line.rfind(' ') + 1);
        if (!value.empty() && (value.back() == 'p' || value.back() == 'n')) value.pop_back();
        return std::stod(value);
    }
    ADD_FAILURE() << "no line " << name;
    return 0;
}

// ---- the exports describe the standard-value ladder -----------------------------------

class CliStandardExports : public ::testing::Test {
protected:
    TemporaryFolder folder;
};

// The 5-element 0.1 dB low pass in E24 capacitors and E12 inductors is 430 pF, 1200 nH,
// 680 pF, 1200 nH, 430 pF (see design_check_test.cpp for the rounding), between 50 ohms.
TEST_F(CliStandardExports, ResponseIsThatOfTheHandPickedParts) {
    const std::string csv = folder.file("standard.csv");
    const CliOutcome outcome = runcli({"--q", "none", "--c-series", "E24", "--l-series", "E12", "--points", "61",
                                       "--response", csv});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_THAT(outcome.out, HasSubstr("\nSweep of 61 linear points from 0 to 30 MHz, lossless inductors (the Q "
                                       "text does not read), standard values (capacitors E24, inductors E12)\n"));

    Ladder parts;
    parts.branches = {lonebranch(PartKind::Capacitor, true, 430, 0),
                   lonebranch(PartKind::Inductor, false, 1200, 0),
                   lonebranch(PartKind::Capacitor, true, 680, 0),
                   lonebranch(PartKind::Inductor, false, 1200, 0),
                   lonebranch(PartKind::Capacitor, true, 430, 0)};
    parts.sourceOhms = 50;
    parts.loadOhms = 50;
    parts.cutoffMhz = 10;
    parts.rippleCutoffMhz = 10;
    const std::vector<ResponsePoint> expected = sweepresponse(parts, {0, 30, 61, FrequencyScale::Linear});

    const std::vector<std::string> rows = lines(readbytes(csv));
    ASSERT_EQ(rows.size(), expected.size() + 1);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        std::istringstream cells(rows[k + 1]);
        std::string frequency;
        std::string s21;
        std::getline(cells, frequency, ',');
        std::getline(cells, s21, ',');
        EXPECT_NEAR(std::stod(frequency), expected[k].frequencyMhz, 1e-12) << rows[k + 1];
        EXPECT_NEAR(std::stod(s21), expected[k].s21Db, 1e-9) << rows[k + 1];
    }
}

// Each inductor's loss resistance follows its standard L: 2π·10 MHz·1200 nH / 250.
TEST_F(CliStandardExports, NetlistCarriesTheStandardValuesAndTheirLosses) {
    const std::string ideal = folder.file("ideal.cir");
    const std::string standard = folder.file("standard.cir");
    ASSERT_EQ(runcli({"--spice", ideal}).status, 0);
    ASSERT_EQ(runcli({"--c-series", "E24", "--l-series", "E12", "--spice", standard}).status, 0);
    const std::string idealText = readbytes(ideal);
    const std::string standardText = readbytes(standard);
    // The header says which values the netlist holds; the ideal one says nothing of series.
    EXPECT_EQ(lines(standardText).at(1), "* Standard values: capacitors E24, inductors E12");
    EXPECT_THAT(idealText, ::testing::Not(HasSubstr("Standard values")));

    const struct {
        const char* name;
        double idealValue;
        double idealTolerance;
        double standardValue;
    } kElements[] = {
        {"C1", 414.22, 0.005, 430},
        {"L2", 1238.18, 0.005, 1200},
        {"C3", 713.36, 0.005, 680},
        {"L4", 1238.18, 0.005, 1200},
        {"C5", 414.22, 0.005, 430},
        {"RLOSS2", 2 * std::numbers::pi * 10 * 1238.18e-3 / 250, 1e-6, 2 * std::numbers::pi * 10 * 1200e-3 / 250},
    };
    for (const auto& element : kElements) {
        EXPECT_NEAR(netlistvalue(idealText, element.name), element.idealValue, element.idealTolerance)
            << element.name;
        EXPECT_NEAR(netlistvalue(standardText, element.name), element.standardValue, 1e-12 * element.standardValue)
            << element.name;
    }
}

// ---- the circuit file and the listing never change -------------------------------------

// The documented 4-element 0.5 dB file.
const std::string kFourElementFile =
    "5\r\n250\r\n25.2009056071034\r\n50\r\n0\r\n0.01\r\n30\r\n1\r\n10\r\n60\r\n10\r\n"
    "cap\r\npar\r\n581.174742471189\r\nind\r\nser\r\n1037.36780446593\r\n"
    "cap\r\npar\r\n823.278195346702\r\nind\r\nser\r\n732.306491312452\r\nrlb\r\n";

const std::vector<std::string> kFourElementListing = {
    "R Load = 50.00",
    "1      cap       par     581.17",
    "2      ind       ser     1037.37",
    "3      cap       par     823.28",
    "4      ind       ser     732.31",
    "R Source = 25.20"};

struct UnchangedRow {
    const char* name;
    std::vector<std::string> arguments;
};

const UnchangedRow kUnchanged[] = {
    {"both_series", {"--c-series", "E24", "--l-series", "E12"}},
    {"coarsest_series_and_a_response", {"--c-series", "E6", "--l-series", "E6", "--response", "r.csv"}},
    {"every_mask_figure",
     {"--pass-mhz", "8", "--pass-db", "1", "--stop-mhz", "20", "--stop-db", "30", "--return-loss-db", "5"}},
    {"suggestion", {"--suggest-n", "--stop-db", "60"}},
};

class CliCheckLeavesTheDesign : public ::testing::TestWithParam<UnchangedRow> {
protected:
    TemporaryFolder folder;
};

TEST_P(CliCheckLeavesTheDesign, SavesTheSameFileAndListing) {
    std::vector<std::string> arguments = {"--n", "4", "--ripple", "0.5", "--json", "--save", folder.file("lp4.cir")};
    for (const std::string& argument : GetParam().arguments) {
        arguments.push_back(argument == "r.csv" ? folder.file(argument) : argument);
    }
    const CliOutcome outcome = runcli(arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(readbytes(folder.file("lp4.cir")), kFourElementFile);
    EXPECT_EQ(json::parse(outcome.out)["Memo2"], json(kFourElementListing));
}

INSTANTIATE_TEST_SUITE_P(Table, CliCheckLeavesTheDesign, ::testing::ValuesIn(kUnchanged),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- suggest N --------------------------------------------------------------------------

struct OrderRow {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<int> expected;
    const char* line;  // the readable report's line; empty: not checked
};

// Butterworth at 10 MHz: 10·log10(1 + (fs/fc)^2N) >= A gives
// N >= log10(10^(A/10) − 1) / (2·log10(fs/fc)): 40 dB at 20 MHz 6.64 -> 7, 60 dB 9.97 -> 10,
// 300 dB at 10.5 MHz 708 -> none up to 60. A high pass at fs = 5 MHz maps to 20 MHz.
// Chebyshev closed form (fc the 3 dB cutoff, ripple cutoff fc / cosh(arcosh(1/ε)/N)):
// 0.5 dB, 20 MHz: N = 4 gives 34.124 dB, N = 5 44.899 dB; 0.1 dB, 15 MHz: N = 9
// gives 57.033 dB, N = 10 64.998 dB. The default mask of the 5-element Butterworth asks
// for its own 30.107 dB at 20 MHz less 3 dB, which N = 4 (24.082 dB) misses.
const OrderRow kOrders[] = {
    {"butterworth_low_pass", {"--ripple", "0", "--stop-mhz", "20", "--stop-db", "40"}, 7,
     "Suggested N = 7: the smallest whose lossless design reaches 40.000 dB at 20 MHz"},
    {"butterworth_high_pass", {"--ripple", "0", "--highpass", "--stop-mhz", "5", "--stop-db", "40"}, 7,
     "Suggested N = 7: the smallest whose lossless design reaches 40.000 dB at 5 MHz"},
    {"butterworth_default_stopband_edge", {"--ripple", "0", "--stop-db", "60"}, 10,
     "Suggested N = 10: the smallest whose lossless design reaches 60.000 dB at 20 MHz"},
    {"chebyshev_low_pass", {"--ripple", "0.5", "--stop-db", "40"}, 5, ""},
    {"chebyshev_high_pass", {"--ripple", "0.5", "--highpass", "--stop-db", "40"}, 5, ""},
    {"chebyshev_from_a_different_order", {"--n", "3", "--ripple", "0.1", "--stop-mhz", "15", "--stop-db", "60"}, 10,
     ""},
    {"default_mask_gives_the_designs_own_order", {"--ripple", "0"}, 5, ""},
    {"none_up_to_60", {"--ripple", "0", "--stop-mhz", "10.5", "--stop-db", "300"}, std::nullopt,
     "Suggested N: none up to 60 reaches 300.000 dB at 10.5 MHz"},
    {"no_elements_no_mask", {"--n", "0", "--ripple", "0"}, std::nullopt,
     "Suggested N: none, a design with no elements has no mask"},
};

class CliSuggestedOrder : public ::testing::TestWithParam<OrderRow> {};

TEST_P(CliSuggestedOrder, IsTheSmallestNThatReachesTheStopband) {
    const OrderRow& row = GetParam();
    std::vector<std::string> arguments = row.arguments;
    arguments.push_back("--suggest-n");
    const CliOutcome readable = runcli(arguments);
    ASSERT_EQ(readable.status, 0) << readable.err;
    if (*row.line) {
        EXPECT_THAT(lines(readable.out), ::testing::Contains(std::string(row.line)));
    }

    arguments.push_back("--json");
    const json result = json::parse(runcli(arguments).out);
    ASSERT_TRUE(result.contains("suggested_n"));
    if (row.expected) {
        EXPECT_EQ(result["suggested_n"], *row.expected);
    } else {
        EXPECT_TRUE(result["suggested_n"].is_null()) << result["suggested_n"];
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliSuggestedOrder, ::testing::ValuesIn(kOrders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliSuggestedOrderReport, OnlyWhenAskedFor) {
    const CliOutcome outcome = runcli({"--json", "--stop-db", "40"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_FALSE(json::parse(outcome.out).contains("suggested_n"));
}

// ---- the readable report ---------------------------------------------------------------

struct SectionsRow {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> exactLines;
    std::vector<std::string> linePrefixes;
    std::vector<std::string> absent;  // texts found nowhere in the report
};

const SectionsRow kSections[] = {
    {"no_check_option_prints_no_check", {}, {}, {}, {"Standard values", "Requirement mask", "Suggested N"}},
    {"series_print_the_parts_and_the_mask",
     {"--c-series", "E24", "--l-series", "E12"},
     {"Standard values: capacitors E24, inductors E12", "N      Part      Conn    Ideal       Standard    Error %",
      "1      cap       par     414.22      430         +3.81", "2      ind       ser     1238.18     1200        -3.08",
      "3      cap       par     713.36      680         -4.68", "5      cap       par     414.22      430         +3.81",
      "Requirement mask on the standard values, inductor Q 250"},
     {"Passband 0 to 8.81276 MHz: loss ", "Stopband from 20 MHz: attenuation ", "Passband return loss ",
      "3 dB cutoff "},
     {"Suggested N"}},
    {"series_none_keeps_the_ideal_value",
     {"--n", "4", "--ripple", "0.5", "--c-series", "E24"},
     {"Standard values: capacitors E24, inductors none", "2      ind       ser     1037.37     1037.37     0.00",
      "3      cap       par     823.28      820         -0.40"},
     {},
     {}},
    {"mask_figure_alone_prints_the_mask",
     {"--q", "x", "--stop-db", "20"},
     {"Requirement mask on the ideal values, lossless inductors (the Q text does not read)"},
     {"Stopband from 20 MHz: attenuation "},
     {"Standard values", "(ideal "}},
    {"failing_attenuation",
     {"--ripple", "0", "--q", "none", "--stop-db", "35"},
     {"3 dB cutoff 10 MHz", "The filter fails the mask: stopband attenuation."},
     {"Passband 0 to 10 MHz: loss ", "Stopband from 20 MHz: attenuation 30.10"},
     {"meets"}},
    {"high_pass_bands",
     {"--ripple", "0", "--highpass", "--pass-mhz", "10"},
     {"The filter meets the mask."},
     {"Passband 10 to 100 MHz: loss ", "Stopband up to 5 MHz: attenuation "},
     {}},
    {"return_loss_limit",
     {"--q", "none", "--return-loss-db", "20"},
     {"The filter fails the mask: return loss."},
     {"Passband return loss 16.42"},
     {"no limit"}},
    {"no_elements_no_mask",
     {"--n", "0", "--ripple", "0", "--stop-db", "10"},
     {"Requirement mask on the ideal values, inductor Q 250", "None: the design has no elements"},
     {},
     {"Passband "}},
};

class CliCheckSections : public ::testing::TestWithParam<SectionsRow> {};

TEST_P(CliCheckSections, ShowWhatTheOptionsAskFor) {
    const SectionsRow& row = GetParam();
    const CliOutcome outcome = runcli(row.arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::vector<std::string> shown = lines(outcome.out);
    for (const std::string& line : row.exactLines) EXPECT_THAT(shown, ::testing::Contains(line));
    for (const std::string& prefix : row.linePrefixes) {
        EXPECT_THAT(shown, ::testing::Contains(::testing::StartsWith(prefix)));
    }
    for (const std::string& text : row.absent) EXPECT_THAT(outcome.out, ::testing::Not(HasSubstr(text)));
}

INSTANTIATE_TEST_SUITE_P(Table, CliCheckSections, ::testing::ValuesIn(kSections),
                         [](const auto& info) { return std::string(info.param.name); });

// The check's sections stand after the design and before the saved file, in the order
// the steps ran.
TEST(CliCheckSectionsOrder, FollowTheDesign) {
    TemporaryFolder folder;
    const CliOutcome outcome = runcli({"--c-series", "E24", "--suggest-n", "--save", folder.file("lp.cir")});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto design = outcome.out.find("\nR Source = 50.00\n\nStandard values: ");
    const auto mask = outcome.out.find("\n\nRequirement mask on the standard values");
    const auto order = outcome.out.find("\n\nSuggested N = 5: ");
    const auto saved = outcome.out.find("\n\nCircuit file ");
    ASSERT_NE(design, std::string::npos) << outcome.out;
    ASSERT_NE(mask, std::string::npos) << outcome.out;
    ASSERT_NE(order, std::string::npos) << outcome.out;
    ASSERT_NE(saved, std::string::npos) << outcome.out;
    EXPECT_LT(design, mask);
    EXPECT_LT(mask, order);
    EXPECT_LT(order, saved);
}

// ---- refused options and failed checks ------------------------------------------------

struct RefusedRow {
    const char* name;
    std::vector<std::string> arguments;
    const char* reason;
};

const RefusedRow kRefused[] = {
    {"unknown_series", {"--c-series", "E13"}, "--c-series 'E13' is not a series: E6, E12, E24, E48, E96, E192 or none"},
    {"figure_not_a_number", {"--stop-db", "forty"}, "--stop-db: 'forty' is not a valid floating point value"},
    {"figure_in_the_wrong_separator", {"--decimal-separator", ",", "--pass-mhz", "8.5"},
     "--pass-mhz: '8.5' is not a valid floating point value"},
    {"negative_figure", {"--pass-db", "-1"}, "--pass-db must not be negative, not '-1'"},
    {"both_edges_on_the_wrong_sides", {"--pass-mhz", "20", "--stop-mhz", "10"},
     "--stop-mhz '10' must be above --pass-mhz '20' for a low pass"},
    // Known only once the design is: the refusal still comes before any file.
    {"passband_edge_beyond_the_default_stopband_edge", {"--pass-mhz", "25"},
     "--pass-mhz '25' must be below the default stopband edge of a low pass, 20 MHz (twice the 3 dB cutoff); "
     "give --stop-mhz as well"},
    {"high_pass_stopband_edge_beyond_the_default_passband_edge", {"--ripple", "0", "--highpass", "--stop-mhz", "12"},
     "--stop-mhz '12' must be below the default passband edge of a high pass, 10 MHz (the ripple cutoff); "
     "give --pass-mhz as well"},
};

class CliCheckRefused : public ::testing::TestWithParam<RefusedRow> {
protected:
    TemporaryFolder folder;
};

TEST_P(CliCheckRefused, IsAUsageErrorAndWritesNothing) {
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"--json", "--save", folder.file("lp.cir"), "--response",
                                       folder.file("lp.csv"), "--spice", folder.file("lp.spice")});
    const CliOutcome outcome = runcli(arguments);
    EXPECT_EQ(outcome.status, kExitUsageError);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "tarvo-cli: " + std::string(GetParam().reason) +
                               "\nTry 'tarvo-cli --help' for more information.\n");
    EXPECT_THAT(folder.entries(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, CliCheckRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

struct FailedCheckRow {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* error;  // empty: none
    bool saved;
};

// A design the analysis cannot take (a load or Q not above 0) stops the run when an
// option asks for the check, before the save; without one the run goes on as it always
// did and the JSON simply has no check.
const FailedCheckRow kFailedChecks[] = {
    {"negative_load_with_a_series", {"--load", "-50", "--c-series", "E24"}, 1,
     "The source and load resistances must be above 0 ohms for the analysis.", false},
    {"negative_load_alone", {"--load", "-50"}, 0, "", true},
    {"zero_q_with_a_suggestion", {"--q", "0", "--suggest-n"}, 1, "The inductor Q must be above 0.", false},
    {"zero_q_alone", {"--q", "0"}, 0, "", true},
    {"design_fails_before_the_check", {"--n", "abc", "--pass-mhz", "25"}, 1, "'abc' is not a valid integer value.",
     false},
};

class CliFailedCheck : public ::testing::TestWithParam<FailedCheckRow> {
protected:
    TemporaryFolder folder;
};

TEST_P(CliFailedCheck, StopsOnlyWhenAskedFor) {
    const FailedCheckRow& row = GetParam();
    std::vector<std::string> arguments = row.arguments;
    arguments.insert(arguments.end(), {"--json", "--save", folder.file("lp.cir")});
    const CliOutcome outcome = runcli(arguments);
    EXPECT_EQ(outcome.status, row.status);
    const json result = json::parse(outcome.out);
    if (*row.error) {
        EXPECT_EQ(result["error"], row.error);
    } else {
        EXPECT_TRUE(result["error"].is_null());
    }
    EXPECT_TRUE(result["ladder"].is_null());
    EXPECT_TRUE(result["mask"].is_null());
    EXPECT_EQ(folder.entries().size(), row.saved ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, CliFailedCheck, ::testing::ValuesIn(kFailedChecks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::cli
