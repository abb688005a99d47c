// A run of the window's actions as tarvo-cli does it, against the program's documented
// examples: the fields and lists it leaves, where it stops, and the circuit file it saves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cli/design_run.h"
#include "cli/report.h"
#include "support/separator_guard.h"
#include "support/temporary_folder.h"

namespace tarvo::cli {
namespace {

using Lines = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The main window's texts at start-up.
const std::map<std::string, std::string> kStartupFields = {
    {"Edit1", "5"}, {"Edit2", "0.1"}, {"Edit3", "---"}, {"Edit4", "10"}, {"Edit5", "50"}, {"Edit7", "250"}};
const Lines kStartupMemo1 = {"----", ""};
const Lines kStartupMemo2 = {"", "", ""};

// The 5-element 0.1 dB Chebyshev table.
const Lines kTable5 = {"1               1.146813", "2               1.371213", "3               1.975003",
                       "4               1.371213", "5               1.146813"};
const Lines kTable4 = {"1               1.670306", "2               1.192565", "3               2.366115",
                       "4               0.841864"};

struct RunRow {
    const char* name;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> fields;  // the texts that differ from the start-up texts
    Lines memo1;
    Lines memo2;
    std::optional<std::string> error;
    const char* separator = ".";
};

const RunRow kRuns[] = {
    {"typical_run", {}, {{"Edit3", "1.134718"}}, kTable5,
     {"R Load = 50.00", "1      cap       par     414.22", "2      ind       ser     1238.18",
      "3      cap       par     713.36", "4      ind       ser     1238.18", "5      cap       par     414.22",
      "R Source = 50.00"},
     std::nullopt},
    {"series_first", {"--series"}, {{"Edit3", "1.134718"}}, kTable5,
     {"R Load = 50.00", "1      ind       ser     1035.55", "2      cap       par     495.27",
      "3      ind       ser     1783.39", "4      cap       par     495.27", "5      ind       ser     1035.55",
      "R Source = 50.00"},
     std::nullopt},
    {"high_pass_shunt_first", {"--highpass"}, {{"Edit3", "1.134718"}}, kTable5,
     {"R Load = 50.00", "1      ind       par     611.52", "2      cap       ser     204.58",
      "3      ind       par     355.09", "4      cap       ser     204.58", "5      ind       par     611.52",
      "R Source = 50.00"},
     std::nullopt},
    {"even_order_ends_in_series_part", {"--n", "4", "--ripple", "0.5"},
     {{"Edit1", "4"}, {"Edit2", "0.5"}, {"Edit3", "1.093102"}}, kTable4,
     {"R Load = 50.00", "1      cap       par     581.17", "2      ind       ser     1037.37",
      "3      cap       par     823.28", "4      ind       ser     732.31", "R Source = 25.20"},
     std::nullopt},
    {"even_order_series_first_ends_in_shunt_part", {"--n", "4", "--ripple", "0.5", "--series"},
     {{"Edit1", "4"}, {"Edit2", "0.5"}, {"Edit3", "1.093102"}}, kTable4,
     {"R Load = 50.00", "1      ind       ser     1452.94", "2      cap       par     414.95",
      "3      ind       ser     2058.20", "4      cap       par     292.92", "R Source = 99.20"},
     std::nullopt},
    // Closed form for a Butterworth table g = 1, 2, 1 at 20 MHz and 75 ohms:
    // C = 1/(2π·20e6·75) = 106.10 pF, L = 2·75/(2π·20e6) = 1193.66 nH.
    {"cutoff_and_load_reach_the_design", {"--n", "3", "--ripple", "0", "--cutoff", "20", "--load", "75"},
     {{"Edit1", "3"}, {"Edit2", "0"}, {"Edit3", "1.000000"}, {"Edit4", "20"}, {"Edit5", "75"}},
     {"1               1.000000", "2               2.000000", "3               1.000000"},
     {"R Load = 75.00", "1      cap       par     106.10", "2      ind       ser     1193.66",
      "3      cap       par     106.10", "R Source = 75.00"},
     std::nullopt},
    {"negative_ripple_gives_a_table_of_ones", {"--ripple", "-1"}, {{"Edit2", "-1"}, {"Edit3", "1.000000"}},
     {"1               1.000000", "2               1.000000", "3               1.000000",
      "4               1.000000", "5               1.000000"},
     {"R Load = 50.00", "1      cap       par     318.31", "2      ind       ser     795.77",
      "3      cap       par     318.31", "4      ind       ser     795.77", "5      cap       par     318.31",
      "R Source = 50.00"},
     std::nullopt},
    {"ripple_above_3_db_is_corrected", {"--ripple", "3.5", "--table-only"},
     {{"Edit2", "3.000"}, {"Edit3", "1.000095"}},
     {"1               3.481288", "2               0.761919", "3               4.537546",
      "4               0.761919", "5               3.481288"},
     kStartupMemo2, std::nullopt},
    {"table_only_leaves_the_listing", {"--table-only"}, {{"Edit3", "1.134718"}}, kTable5, kStartupMemo2,
     std::nullopt},
    // The radio buttons belong to the design step, which --table-only leaves out: their
    // handlers would clear the listing.
    {"table_only_series_keeps_the_listing", {"--table-only", "--series"}, {{"Edit3", "1.134718"}}, kTable5,
     kStartupMemo2, std::nullopt},
    {"table_only_high_pass_keeps_the_listing", {"--highpass", "--table-only"}, {{"Edit3", "1.134718"}}, kTable5,
     kStartupMemo2, std::nullopt},
    {"table_only_both_buttons_keep_the_listing", {"--table-only", "--series", "--highpass"},
     {{"Edit3", "1.134718"}}, kTable5, kStartupMemo2, std::nullopt},
    {"series_button_clears_the_listing_before_a_failed_design", {"--series", "--load", "x"},
     {{"Edit3", "1.134718"}, {"Edit5", "x"}}, kTable5, {}, "'x' is not a valid floating point value."},
    {"q_text_is_read_only_by_a_save", {"--q", "abc", "--table-only"}, {{"Edit3", "1.134718"}, {"Edit7", "abc"}},
     kTable5, kStartupMemo2, std::nullopt},
    {"comma_separator_reads_the_typed_ripple", {"--ripple", "0,1"}, {{"Edit2", "0,1"}, {"Edit3", "1,134718"}},
     {"1               1,146813", "2               1,371213", "3               1,975003",
      "4               1,371213", "5               1,146813"},
     {"R Load = 50,00", "1      cap       par     414,22", "2      ind       ser     1238,18",
      "3      cap       par     713,36", "4      ind       ser     1238,18", "5      cap       par     414,22",
      "R Source = 50,00"},
     std::nullopt, ","},
    // The start-up ripple is typed in the run's separator, so that the defaults read.
    {"comma_separator_types_the_startup_ripple_with_it", {}, {{"Edit2", "0,1"}, {"Edit3", "1,134718"}},
     {"1               1,146813", "2               1,371213", "3               1,975003",
      "4               1,371213", "5               1,146813"},
     {"R Load = 50,00", "1      cap       par     414,22", "2      ind       ser     1238,18",
      "3      cap       par     713,36", "4      ind       ser     1238,18", "5      cap       par     414,22",
      "R Source = 50,00"},
     std::nullopt, ","},
    {"bad_element_count_changes_nothing", {"--n", "abc"}, {{"Edit1", "abc"}}, kStartupMemo1, kStartupMemo2,
     "'abc' is not a valid integer value."},
    {"bad_ripple_shows_no_table", {"--ripple", "x", "--series"}, {{"Edit2", "x"}}, kStartupMemo1,
     kStartupMemo2, "'x' is not a valid floating point value."},
    {"no_elements_with_chebyshev_ripple", {"--n", "0", "--ripple", "0.5"}, {{"Edit1", "0"}, {"Edit2", "0.5"}},
     kStartupMemo1, kStartupMemo2, "Floating point division by zero."},
    {"bad_cutoff_after_the_table_and_buttons", {"--cutoff", "ten", "--highpass"},
     {{"Edit3", "1.134718"}, {"Edit4", "ten"}}, kTable5, {}, "'ten' is not a valid floating point value."},
    {"bad_load_keeps_the_startup_listing", {"--load", "x"}, {{"Edit3", "1.134718"}, {"Edit5", "x"}}, kTable5,
     kStartupMemo2, "'x' is not a valid floating point value."},
};

class CliDesignRunTable : public ::testing::TestWithParam<RunRow> {};

TEST_P(CliDesignRunTable, LeavesTheWindowAsTheStepsMadeIt) {
    const RunRow& row = GetParam();
    tarvo::testing::SeparatorGuard separator(row.separator);
    CliOptions options = parsecommandline(row.arguments);
    options.json = true;  // checks a finished design for the report
    const DesignRun run = rundesign(options);

    nlohmann::ordered_json expected = nlohmann::ordered_json::object();
    for (const auto& [name, text] : kStartupFields) {
        expected[name] = row.fields.contains(name) ? row.fields.at(name) : text;
    }
    expected["Memo1"] = row.memo1;
    expected["Memo2"] = row.memo2;
    expected["error"] = row.error ? nlohmann::ordered_json(*row.error) : nullptr;
    expected["saved"] = nullptr;
    expected["response"] = nullptr;
    expected["spice"] = nullptr;
    expected["touchstone"] = nullptr;
    expected["bom"] = nullptr;
    // The design, its warnings and its check follow the window's keys, there when a design
    // was made; their contents have tests of their own.
    nlohmann::ordered_json report = jsonreport(run);
    EXPECT_EQ(report["design"].is_null(), !run.filterDesigned);
    EXPECT_EQ(report["warnings"].is_null(), !run.filterDesigned);
    EXPECT_EQ(report["ladder"].is_null(), !run.filterDesigned);
    EXPECT_EQ(report["mask"].is_null(), !run.filterDesigned);
    EXPECT_TRUE(report["parasitics"].is_null());  // no parts model given
    report.erase("design");
    report.erase("warnings");
    report.erase("ladder");
    report.erase("mask");
    report.erase("parasitics");
    EXPECT_EQ(report.dump(1), expected.dump(1));
    EXPECT_EQ(run.errorBoxText, row.error);
    EXPECT_THAT(run.window.informationshown(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, CliDesignRunTable, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliDesignRunButtons, SetTheTopologyFlagsOfTheState) {
    EXPECT_TRUE(rundesign({}).state.parallel);
    EXPECT_TRUE(rundesign({}).state.lowpass);
    const DesignRun both = rundesign({.seriesFirst = true, .highPass = true});
    EXPECT_FALSE(both.state.parallel);
    EXPECT_FALSE(both.state.lowpass);
    EXPECT_EQ(both.window.lines(List::Memo2)[1], "1      cap       ser     244.61");
    // With --table-only the buttons are never clicked.
    const DesignRun tableOnly = rundesign({.seriesFirst = true, .highPass = true, .tableOnly = true});
    EXPECT_TRUE(tableOnly.state.parallel);
    EXPECT_TRUE(tableOnly.state.lowpass);
}

// ---- saving ----------------------------------------------------------------------------

// The documented 24-line file of the 4-element 0.5 dB design at 10 MHz and 50 ohms.
const Lines kFourElementFile = {
    "5",   "250", "25.2009056071034", "50",  "0",   "0.01",             "30",  "1",
    "10",  "60",  "10",               "cap", "par", "581.174742471189", "ind", "ser",
    "1037.36780446593", "cap", "par", "823.278195346702", "ind", "ser", "732.306491312452", "rlb"};

std::string crlflines(const Lines& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}

Lines withline(Lines lines, std::size_t index, const std::string& text) {
    lines[index] = text;
    return lines;
}

// The table of N = 5, 0.1 dB saved before any design: nothing but the count and the Q
// comes from a design, and the five unfilled elements are two empty lines and "0".
Lines tableonlyfile() {
    Lines lines = {"6", "250", "0", "0", "0", "0", "0", "0", "0", "60", "10"};
    for (int k = 0; k < 5; ++k) lines.insert(lines.end(), {"", "", "0"});
    lines.push_back("rlb");
    return lines;
}

struct SaveRow {
    const char* name;
    std::vector<std::string> arguments;  // --save is added with the path of fileName
    const char* fileName;
    std::optional<std::string> existingBytes;
    std::optional<std::string> error;
    std::optional<std::string> expectedBytes;  // nothing: no file at the path
};

const SaveRow kSaves[] = {
    {"documented_four_element_file", {"--n", "4", "--ripple", "0.5"}, "lp4.cir", std::nullopt, std::nullopt,
     crlflines(kFourElementFile)},
    {"replaces_an_existing_file", {"--n", "4", "--ripple", "0.5"}, "lp4.cir", "old\r\n", std::nullopt,
     crlflines(kFourElementFile)},
    {"q_text_is_read_at_the_save", {"--n", "4", "--ripple", "0.5", "--q", "80"}, "lp4.cir", std::nullopt,
     std::nullopt, crlflines(withline(kFourElementFile, 1, "80"))},
    {"path_is_kept_without_an_extension", {"--n", "4", "--ripple", "0.5"}, "lp4", std::nullopt, std::nullopt,
     crlflines(kFourElementFile)},
    {"table_only_saves_the_unfilled_elements", {"--table-only"}, "table.cir", std::nullopt, std::nullopt,
     crlflines(tableonlyfile())},
    {"bad_q_creates_no_file", {"--q", "abc"}, "lp.cir", std::nullopt,
     "'abc' is not a valid floating point value.", std::nullopt},
    {"bad_q_keeps_an_existing_file", {"--q", "abc"}, "lp.cir", "old\r\n",
     "'abc' is not a valid floating point value.", "old\r\n"},
    {"failed_design_saves_nothing", {"--cutoff", "x"}, "lp.cir", "old\r\n",
     "'x' is not a valid floating point value.", "old\r\n"},
    {"missing_folder", {}, "no-such-folder/lp.cir", std::nullopt, "Invalid filename.", std::nullopt},
};

class CliDesignRunSave : public ::testing::TestWithParam<SaveRow> {
protected:
    tarvo::testing::TemporaryFolder folder;
};

TEST_P(CliDesignRunSave, WritesTheWholeFileOrNone) {
    const SaveRow& row = GetParam();
    const std::string path = folder.file(row.fileName);
    if (row.existingBytes) tarvo::testing::writebytes(path, *row.existingBytes);
    std::vector<std::string> arguments = row.arguments;
    arguments.insert(arguments.end(), {"--save", path});

    const DesignRun run = rundesign(parsecommandline(arguments));

    EXPECT_EQ(run.errorBoxText, row.error);
    if (row.expectedBytes) {
        EXPECT_EQ(tarvo::testing::readbytes(path), *row.expectedBytes);
        EXPECT_EQ(folder.entries(), std::set<std::string>{row.fileName});  // no temporary file left
    } else {
        EXPECT_THAT(folder.entries(), IsEmpty());
    }
    if (row.error) {
        EXPECT_EQ(run.savedPath, std::nullopt);
        EXPECT_THAT(run.window.informationshown(), IsEmpty());
    } else {
        EXPECT_EQ(run.savedPath, path);
        EXPECT_THAT(run.window.informationshown(), ElementsAre("Circuit saved for analysis with VRTA.exe"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliDesignRunSave, ::testing::ValuesIn(kSaves),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::cli
