// tarvo-cli as a whole, in process: what goes to standard output and standard error,
// the exit status, the decimal separator and the readable report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/cli_program.h"
#include "cli/command_line.h"
#include "support/cli_run.h"
#include "support/separator_guard.h"
#include "support/temporary_folder.h"

namespace tarvo::cli {
namespace {

using tarvo::testing::CliOutcome;
using tarvo::testing::runcli;

struct UsageRow {
    const char* name;
    std::vector<std::string> arguments;
    const char* reason;
};

const UsageRow kUsageErrors[] = {
    {"unknown_option", {"--bogus"}, "unknown option '--bogus'"},
    {"unknown_option_near_a_known_one", {"--cutof", "12"}, "unknown option '--cutof'; did you mean --cutoff?"},
    {"missing_value", {"--json", "--ripple"}, "option '--ripple' needs a value"},
    {"missing_value_before_the_next_option", {"--ripple", "--json"}, "option '--ripple' needs a value"},
    {"help_with_a_wrong_argument", {"--help", "extra"}, "unexpected argument 'extra'"},
    {"bad_separator", {"--decimal-separator", ".,"}, "the decimal separator must be one character, not '.,'"},
};

class CliUsageError : public ::testing::TestWithParam<UsageRow> {};

// As GNU tools say it: one line that names what is wrong, one that points to the help.
TEST_P(CliUsageError, ExitsWithTwoAndTwoLinesOnStandardError) {
    const CliOutcome outcome = runcli(GetParam().arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "tarvo-cli: " + std::string(GetParam().reason) +
                               "\nTry 'tarvo-cli --help' for more information.\n");
}

INSTANTIATE_TEST_SUITE_P(Table, CliUsageError, ::testing::ValuesIn(kUsageErrors),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliHelp, GoesToStandardOutputAndRunsNothing) {
    tarvo::testing::TemporaryFolder folder;
    const CliOutcome outcome = runcli({"--help", "--save", folder.file("lp.cir")});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, helptext());
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(folder.entries().empty());
}

// The version is the one of the project() call; CMake hands it to this test separately.
TEST(CliVersion, PrintsTheProjectVersionAndRunsNothing) {
    tarvo::testing::TemporaryFolder folder;
    const CliOutcome outcome = runcli({"--version", "--bom", folder.file("bom.csv")});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "tarvo-cli " TARVO_PROJECT_VERSION "\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(folder.entries().empty());
}

TEST(CliJson, FailedStepExitsWithOneAndReportsTheMessageTwice) {
    const CliOutcome outcome = runcli({"--n", "abc", "--json"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "'abc' is not a valid integer value.\n");
    const auto report = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(report["error"], "'abc' is not a valid integer value.");
    EXPECT_TRUE(report["saved"].is_null());
    EXPECT_EQ(report["Edit1"], "abc");
}

TEST(CliJson, SuccessfulRunReportsNullErrorAndTheSavedPath) {
    tarvo::testing::TemporaryFolder folder;
    const std::string path = folder.file("lp.cir");
    const CliOutcome outcome = runcli({"--json", "--save", path});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    const auto report = nlohmann::json::parse(outcome.out);
    EXPECT_TRUE(report["error"].is_null());
    EXPECT_EQ(report["saved"], path);
    std::vector<std::string> keys;
    const auto ordered = nlohmann::ordered_json::parse(outcome.out);
    for (const auto& item : ordered.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit7", "Memo1",
                                              "Memo2", "error", "saved", "response", "spice", "touchstone",
                                              "bom", "design", "warnings", "parasitics", "ladder", "mask"}));
}

// A field text from the command line need not be UTF-8; the report stays valid JSON.
TEST(CliJson, TextThatIsNotUtf8StillGivesValidJson) {
    const CliOutcome outcome = runcli({"--n", "5\xFF", "--json"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "'5\xFF' is not a valid integer value.\n");
    const auto report = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(report["Edit1"], "5\xEF\xBF\xBD");
    EXPECT_EQ(report["error"], "'5\xEF\xBF\xBD' is not a valid integer value.");
}

TEST(CliSeparator, OptionOverridesTheLocale) {
    const CliOutcome outcome = runcli({"--decimal-separator", ",", "--ripple", "0,5", "--n", "4", "--json"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const auto report = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(report["Edit3"], "1,093102");
    EXPECT_EQ(report["Memo2"].back(), "R Source = 25,20");
}

// The C locale's decimal symbol is "."; a run without the option reads it afresh.
TEST(CliSeparator, LocaleDecidesWithoutTheOption) {
    ASSERT_EQ(setenv("LC_ALL", "C", 1), 0);
    tarvo::testing::SeparatorGuard restore(",");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runtarvocli({"--json"}, out, err), 0) << err.str();
    EXPECT_EQ(nlohmann::json::parse(out.str())["Edit3"], "1.134718");
}

TEST(CliReadable, PrintsTableDesignAndSaveLikeTheWindow) {
    tarvo::testing::TemporaryFolder folder;
    const std::string path = folder.file("lp5.cir");
    const CliOutcome outcome = runcli({"--save", path});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out,
              "Prototype table for N = 5, ripple 0.1 dB\n"
              "N               G(n), normalised L and C\n"
              "1               1.146813\n"
              "2               1.371213\n"
              "3               1.975003\n"
              "4               1.371213\n"
              "5               1.146813\n"
              "3 dB cutoff F / ripple cutoff F = 1.134718\n"
              "\n"
              "Design for a 3 dB cutoff of 10 MHz and a load of 50 ohms, low pass, shunt part next to the load\n"
              "N      Part      Conn    Value (pF, nH)\n"
              "R Load = 50.00\n"
              "1      cap       par     414.22\n"
              "2      ind       ser     1238.18\n"
              "3      cap       par     713.36\n"
              "4      ind       ser     1238.18\n"
              "5      cap       par     414.22\n"
              "R Source = 50.00\n"
              "\n"
              "Circuit file " + path + ", inductor Q 250\n"
              "Circuit saved for analysis with VRTA.exe\n");
}

struct ReadableRow {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> shown;     // lines that must appear
    std::vector<std::string> notShown;  // lines that must not
};

const ReadableRow kReadable[] = {
    {"series_first_high_pass", {"--series", "--highpass"}, 0,
     {"Design for a 3 dB cutoff of 10 MHz and a load of 50 ohms, high pass, series part next to the load"},
     {}},
    {"table_only", {"--table-only"}, 0, {"3 dB cutoff F / ripple cutoff F = 1.134718"}, {"R Load = 50.00"}},
    {"corrected_ripple_is_shown", {"--ripple", "4", "--table-only"}, 0,
     {"Prototype table for N = 5, ripple 3.000 dB"}, {}},
    {"failed_design_shows_only_the_table", {"--cutoff", "ten"}, 1, {"1               1.146813"},
     {"R Load = 50.00", "N      Part      Conn    Value (pF, nH)"}},
    {"failed_table_shows_nothing", {"--n", "abc"}, 1, {}, {"----"}},
};

class CliReadableSections : public ::testing::TestWithParam<ReadableRow> {};

TEST_P(CliReadableSections, ShowOnlyTheStepsThatSucceeded) {
    const ReadableRow& row = GetParam();
    const CliOutcome outcome = runcli(row.arguments);
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_EQ(outcome.err.empty(), row.status == 0) << outcome.err;
    const std::string output = "\n" + outcome.out;
    for (const auto& line : row.shown) EXPECT_NE(output.find("\n" + line + "\n"), std::string::npos) << line;
    for (const auto& line : row.notShown) EXPECT_EQ(output.find("\n" + line + "\n"), std::string::npos) << line;
    if (row.status != 0 && row.shown.empty()) {
        EXPECT_EQ(outcome.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliReadableSections, ::testing::ValuesIn(kReadable),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::cli
