// tarvo-cli's --response and --spice: the sweep they cover, the files they write, the
// report, and where a run stops when a sweep text or a file fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli/design_run.h"
#include "cli/report.h"
#include "support/separator_guard.h"
#include "support/temporary_folder.h"

namespace tarvo::cli {
namespace {

using tarvo::testing::readbytes;
using tarvo::testing::TemporaryFolder;
using ::testing::HasSubstr;

struct CsvRow {
    double frequencyMhz;
    double s21Db;
    std::string s11Text;
};

// The header, then the frequency, S21 and the S11 text of every row.
std::vector<CsvRow> readcsv(const std::string& path, std::string& header) {
    std::istringstream csv(readbytes(path));
    std::getline(csv, header);
    std::vector<CsvRow> rows;
    std::string line;
    while (std::getline(csv, line)) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        std::string cell;
        while (std::getline(fields, cell, ',')) cells.push_back(cell);
        EXPECT_EQ(cells.size(), 5u) << line;
        if (cells.size() == 5) rows.push_back({std::stod(cells[0]), std::stod(cells[1]), cells[3]});
    }
    return rows;
}

struct SpanRow {
    const char* name;
    std::vector<std::string> arguments;
    SweepSpan expected;
};

// The default span follows the design's cutoff; the options replace its parts.
const SpanRow kSpans[] = {
    {"low_pass_default", {}, {0, 30, 1001, FrequencyScale::Linear}},
    {"high_pass_default", {"--highpass"}, {10.0 / 3, 30, 1001, FrequencyScale::Linear}},
    {"logarithmic_low_pass_default", {"--log"}, {0.1, 30, 1001, FrequencyScale::Logarithmic}},
    {"default_follows_a_two_gigahertz_cutoff",
     {"--cutoff", "2000"},
     {0, 6000, 1001, FrequencyScale::Linear}},
    {"start_stop_and_points_given",
     {"--fstart", "1", "--fstop", "20", "--points", "20"},
     {1, 20, 20, FrequencyScale::Linear}},
    {"stop_alone_keeps_the_default_start",
     {"--highpass", "--fstop", "100", "--log"},
     {10.0 / 3, 100, 1001, FrequencyScale::Logarithmic}},
};

class CliResponseSpan : public ::testing::TestWithParam<SpanRow> {
protected:
    TemporaryFolder folder;
};

TEST_P(CliResponseSpan, CoversTheSpanOfTheOptions) {
    const std::string csvPath = folder.file("sweep.csv");
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"--response", csvPath});
    const DesignRun run = rundesign(parsecommandline(arguments));
    ASSERT_EQ(run.errorBoxText, std::nullopt);
    ASSERT_TRUE(run.sweep);
    EXPECT_EQ(*run.sweep, GetParam().expected);
    EXPECT_EQ(run.responsePath, csvPath);

    std::string header;
    const std::vector<CsvRow> rows = readcsv(csvPath, header);
    EXPECT_EQ(header, "freq_mhz,s21_db,s21_deg,s11_db,group_delay_ns");
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(GetParam().expected.points));
    EXPECT_DOUBLE_EQ(rows.front().frequencyMhz, GetParam().expected.startMhz);
    EXPECT_DOUBLE_EQ(rows.back().frequencyMhz, GetParam().expected.stopMhz);
    const double ratio = rows[1].frequencyMhz / rows[0].frequencyMhz;
    const double step = rows[1].frequencyMhz - rows[0].frequencyMhz;
    for (std::size_t k = 2; k < rows.size(); ++k) {
        if (GetParam().expected.scale == FrequencyScale::Linear) {
            EXPECT_NEAR(rows[k].frequencyMhz - rows[k - 1].frequencyMhz, step, 1e-9 * step) << k;
        } else {
            EXPECT_NEAR(rows[k].frequencyMhz / rows[k - 1].frequencyMhz, ratio, 1e-9) << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliResponseSpan, ::testing::ValuesIn(kSpans),
                         [](const auto& info) { return std::string(info.param.name); });

class CliResponseExport : public ::testing::Test {
protected:
    TemporaryFolder folder;
};

// 5-element Butterworth, 10 MHz, 50 ohms both ends: |S21|² = 1/(1 + (f/10 MHz)^10).
TEST_F(CliResponseExport, WritesTheDesignsResponseWithTheQOfTheQField) {
    const std::string lossless = folder.file("lossless.csv");
    const std::string lossy = folder.file("lossy.csv");
    const DesignRun losslessRun = rundesign(parsecommandline(
        {"--ripple", "0", "--q", "none", "--response", lossless, "--points", "31"}));
    const DesignRun lossyRun =
        rundesign(parsecommandline({"--ripple", "0", "--response", lossy, "--points", "31"}));
    ASSERT_EQ(losslessRun.errorBoxText, std::nullopt);
    ASSERT_EQ(lossyRun.errorBoxText, std::nullopt);
    EXPECT_EQ(losslessRun.inductorQ, std::nullopt);
    EXPECT_EQ(lossyRun.inductorQ, 250.0L);

    std::string header;
    const std::vector<CsvRow> ideal = readcsv(lossless, header);
    const std::vector<CsvRow> real = readcsv(lossy, header);
    ASSERT_EQ(ideal.size(), 31u);
    ASSERT_EQ(real.size(), 31u);
    for (std::size_t k = 0; k < ideal.size(); ++k) {
        const double x = ideal[k].frequencyMhz / 10;
        EXPECT_NEAR(ideal[k].s21Db, -10 * std::log10(1 + std::pow(x, 10)), 1e-9)
            << ideal[k].frequencyMhz;
        EXPECT_LT(real[k].s21Db, ideal[k].s21Db) << real[k].frequencyMhz;
    }
    EXPECT_EQ(ideal.front().s11Text, "-inf");  // matched exactly at 0 MHz without losses
    EXPECT_NE(real.front().s11Text, "-inf");
}

TEST_F(CliResponseExport, WritesNumbersWithAPointWhateverTheSeparator) {
    const tarvo::testing::SeparatorGuard comma(",");
    const std::string csv = folder.file("comma.csv");
    const DesignRun run = rundesign(parsecommandline(
        {"--ripple", "0,5", "--response", csv, "--fstop", "12,5", "--points", "6"}));
    ASSERT_EQ(run.errorBoxText, std::nullopt);
    EXPECT_EQ(run.sweep->stopMhz, 12.5);
    const std::string text = readbytes(csv);
    EXPECT_THAT(text, HasSubstr("\n2.5,"));
    EXPECT_THAT(text, HasSubstr("\n12.5,"));
    EXPECT_THAT(text,
                ::testing::Not(::testing::ContainsRegex("[0-9],[0-9]+,[0-9-]+,[0-9-]+,[0-9-]+,")));
}

TEST_F(CliResponseExport, WritesTheNetlistOverTheSameSweep) {
    const std::string netlist = folder.file("lp 5.cir");
    const DesignRun run =
        rundesign(parsecommandline({"--spice", netlist, "--points", "301", "--fstop", "40"}));
    ASSERT_EQ(run.errorBoxText, std::nullopt);
    EXPECT_EQ(run.spicePath, netlist);
    EXPECT_EQ(run.responsePath, std::nullopt);
    const std::string text = readbytes(netlist);
    EXPECT_THAT(text, HasSubstr("\nC1 load 0 414.2"));
    EXPECT_THAT(text, HasSubstr("\nRLOSS2 "));
    EXPECT_THAT(text, HasSubstr("\n.ac lin 301 0meg 40meg\n"));
    EXPECT_THAT(text, HasSubstr("\nwrdata lp_5-s21.data s21_db\n"));
    EXPECT_EQ(readablereport(run).substr(readablereport(run).rfind("\n\n") + 2),
              "Sweep of 301 linear points from 0 to 40 MHz, inductor Q 250\n"
              "SPICE netlist " +
                  netlist + ", writing lp_5-s21.data when ngspice runs it\n");
}

TEST_F(CliResponseExport, ReportsBothFilesAndAQThatDoesNotRead) {
    const std::string csv = folder.file("hp.csv");
    const std::string netlist = folder.file("hp.cir");
    const DesignRun run =
        rundesign(parsecommandline({"--highpass", "--q", "x", "--log", "--points", "11",
                                    "--response", csv, "--spice", netlist}));
    ASSERT_EQ(run.errorBoxText, std::nullopt);
    const std::string report = readablereport(run);
    EXPECT_EQ(report.substr(report.rfind("\n\n") + 2),
              "Sweep of 11 logarithmic points from 3.33333333333333 to 30 MHz, lossless inductors "
              "(the Q text "
              "does not read)\n"
              "Response " +
                  csv + "\nSPICE netlist " + netlist +
                  ", writing hp-s21.data when ngspice runs it\n");
    const auto json = jsonreport(run);
    EXPECT_EQ(json["response"], csv);
    EXPECT_EQ(json["spice"], netlist);
}

struct FailureRow {
    const char* name;
    std::vector<std::string> arguments;
    const char* error;
    bool responseWritten;
};

const FailureRow kFailures[] = {
    {"points_not_a_number",
     {"--points", "many", "--response", "r.csv", "--spice", "s.cir"},
     "'many' is not a valid integer value.",
     false},
    {"start_not_a_number",
     {"--fstart", "1.5.2", "--response", "r.csv"},
     "'1.5.2' is not a valid floating point value.",
     false},
    {"one_point",
     {"--points", "1", "--response", "r.csv"},
     "The sweep needs from 2 to 1000000 points.",
     false},
    {"stop_below_start",
     {"--fstart", "20", "--fstop", "10", "--spice", "s.cir"},
     "The sweep must stop above its start.",
     false},
    {"high_pass_from_zero",
     {"--highpass", "--fstart", "0", "--response", "r.csv"},
     "A high-pass ladder has no response at 0 MHz.",
     false},
    {"logarithmic_from_zero",
     {"--log", "--fstart", "0", "--response", "r.csv"},
     "A logarithmic sweep must start above 0 MHz.",
     false},
    {"design_failed_first",
     {"--cutoff", "ten", "--response", "r.csv"},
     "'ten' is not a valid floating point value.",
     false},
    {"negative_load",
     {"--load", "-50", "--response", "r.csv"},
     "The source and load resistances must be above 0 ohms for the analysis.",
     false},
    {"zero_q", {"--q", "0", "--response", "r.csv"}, "The inductor Q must be above 0.", false},
    {"csv_folder_missing",
     {"--response", "missing/r.csv", "--spice", "s.cir"},
     "Invalid filename.",
     false},
    {"netlist_folder_missing_after_the_csv",
     {"--response", "r.csv", "--spice", "missing/s.cir"},
     "Invalid filename.",
     true},
};

class CliResponseFailure : public ::testing::TestWithParam<FailureRow> {
protected:
    TemporaryFolder folder;
};

TEST_P(CliResponseFailure, StopsAtTheFailingStep) {
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::size_t k = 1; k < arguments.size(); ++k) {
        if (arguments[k - 1] == "--response" || arguments[k - 1] == "--spice")
            arguments[k] = folder.file(arguments[k]);
    }
    const DesignRun run = rundesign(parsecommandline(arguments));
    EXPECT_EQ(run.errorBoxText, GetParam().error);
    EXPECT_EQ(run.spicePath, std::nullopt);
    if (GetParam().responseWritten) {
        EXPECT_EQ(folder.entries(), (std::set<std::string>{"r.csv"}));
        EXPECT_EQ(run.responsePath, folder.file("r.csv"));
    } else {
        EXPECT_TRUE(folder.entries().empty());
        EXPECT_EQ(run.responsePath, std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliResponseFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::cli
