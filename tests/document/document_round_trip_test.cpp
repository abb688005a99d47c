// The design document's promise, through tarvo-cli: a design saved with --save-design opens
// with --open to the same design, byte for byte in every output; options beside --open
// override its entries; a document that does not open stops the run and writes nothing.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/cli_run.h"
#include "support/temporary_folder.h"

namespace tarvo {
namespace {

using ::testing::HasSubstr;
using testing::CliOutcome;
using testing::TemporaryFolder;
using testing::readbytes;
using testing::runcli;
using testing::writebytes;

struct RoundTripRow {
    const char* name;
    std::vector<std::string> arguments;
};

void PrintTo(const RoundTripRow& row, std::ostream* out) { *out << row.name; }

// What a run wrote: its report on standard output and the files of the sweep.
struct RunOutputs {
    std::string report;
    std::string netlist;
    std::string touchstone;
    std::string sweep;
};

// Runs tarvo-cli with `arguments` and the sweep's files in `folder`, with --json when asked.
RunOutputs runwithfiles(std::vector<std::string> arguments, const TemporaryFolder& folder, bool json) {
    for (const char* option : {"--spice", "--touchstone", "--response"}) {
        arguments.push_back(option);
        arguments.push_back(folder.file(std::string(option + 2) + ".out"));
    }
    if (json) arguments.push_back("--json");
    const CliOutcome outcome = runcli(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return {outcome.out, readbytes(folder.file("spice.out")), readbytes(folder.file("touchstone.out")),
            readbytes(folder.file("response.out"))};
}

class DocumentRoundTrip : public ::testing::TestWithParam<RoundTripRow> {};

TEST_P(DocumentRoundTrip, OpensToTheSameOutputs) {
    TemporaryFolder folder;
    const std::string document = folder.file("design.tarvo");
    for (const bool json : {true, false}) {
        std::vector<std::string> saving = GetParam().arguments;
        const RunOutputs direct = runwithfiles(saving, folder, json);
        saving.insert(saving.end(), {"--save-design", document});
        const RunOutputs saved = runwithfiles(saving, folder, json);
        const RunOutputs opened = runwithfiles({"--open", document}, folder, json);
        EXPECT_EQ(opened.report, direct.report);
        EXPECT_EQ(opened.netlist, direct.netlist);
        EXPECT_EQ(opened.touchstone, direct.touchstone);
        EXPECT_EQ(opened.sweep, direct.sweep);
        // The saving run differs from the others only in naming the document it wrote.
        if (json) {
            nlohmann::ordered_json report = nlohmann::ordered_json::parse(saved.report);
            EXPECT_EQ(report["design_document"], document);
            report.erase("design_document");
            EXPECT_EQ(report.dump(2) + "\n", direct.report);
        } else {
            EXPECT_THAT(saved.report, HasSubstr("Design document " + document + "\n"));
        }
        EXPECT_EQ(saved.netlist, direct.netlist);
    }
    // Opened and saved again, the document is the same bytes.
    const std::string again = folder.file("again.tarvo");
    EXPECT_EQ(runcli({"--open", document, "--save-design", again}).status, 0);
    EXPECT_EQ(readbytes(again), readbytes(document));
}

const std::vector<std::string> kTolerance = {"--monte-carlo", "300", "--c-tol", "5", "--l-tol", "2",
                                             "--distribution", "gaussian", "--seed", "11"};

std::vector<std::string> joined(std::vector<std::string> first, const std::vector<std::string>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DocumentRoundTrip,
    ::testing::Values(
        RoundTripRow{"window_chebyshev_low_pass", {"--n", "4", "--ripple", "0.5"}},
        RoundTripRow{"window_butterworth_high_pass_series_first",
                     {"--n", "3", "--ripple", "0", "--cutoff", "20", "--load", "75", "--highpass", "--series"}},
        RoundTripRow{"window_with_mask_series_and_tolerance",
                     joined({"--n", "7", "--ripple", "0.01", "--cutoff", "14.3", "--q", "80", "--c-series", "E24",
                             "--l-series", "E12", "--pass-mhz", "13", "--stop-mhz", "30", "--stop-db", "40",
                             "--return-loss-db", "15"},
                            kTolerance)},
        RoundTripRow{"bessel_lossless_low_pass_log_span",
                     {"--family", "bessel", "--n", "5", "--cutoff", "3.3", "--q", "none", "--log", "--fstart", "0.1", "--fstop",
                      "100", "--points", "301"}},
        RoundTripRow{"legendre_high_pass", {"--family", "legendre", "--n", "6", "--highpass", "--cutoff", "50"}},
        RoundTripRow{"elliptic_low_pass_with_everything",
                     joined({"--family", "elliptic", "--n", "5", "--ripple", "0.2", "--elliptic-db", "45", "--c-series",
                             "E12", "--pass-db", "1", "--stop-mhz", "15"},
                            kTolerance)},
        RoundTripRow{"elliptic_high_pass_series_first",
                     {"--family", "elliptic", "--n", "4", "--ripple", "0.1", "--elliptic-db", "30", "--highpass",
                      "--series"}},
        RoundTripRow{"butterworth_band_pass",
                     {"--band", "bandpass", "--ripple", "0", "--n", "3", "--lower-mhz", "95", "--upper-mhz", "105"}},
        RoundTripRow{"chebyshev_band_stop_by_centre_with_band_mask",
                     {"--band", "bandstop", "--n", "4", "--center-mhz", "145", "--bandwidth-mhz", "4", "--pass-lower-mhz",
                      "138", "--stop-upper-mhz", "146", "--stop-db", "20"}},
        RoundTripRow{"legendre_band_pass_with_tolerance",
                     joined({"--band", "bandpass", "--family", "legendre", "--n", "3", "--lower-mhz", "40",
                             "--upper-mhz", "60", "--l-series", "E6"},
                            kTolerance)},
        RoundTripRow{"coupled_chebyshev_band_pass",
                     {"--band", "bandpass", "--topology", "coupled", "--n", "3", "--ripple", "0.1", "--center-mhz",
                      "100", "--bandwidth-mhz", "5", "--l-series", "E24"}},
        RoundTripRow{"coupled_butterworth_entered_inductor",
                     {"--band", "bandpass", "--topology", "coupled", "--n", "2", "--ripple", "0", "--lower-mhz", "98",
                      "--upper-mhz", "102", "--resonator-nh", "100", "--q", "120"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct OverrideRow {
    const char* name;
    std::vector<std::string> saved;     // the design saved
    std::vector<std::string> given;     // the options given beside --open
    std::vector<std::string> expected;  // a command line that asks for the same run directly
};

void PrintTo(const OverrideRow& row, std::ostream* out) { *out << row.name; }

class DocumentOverride : public ::testing::TestWithParam<OverrideRow> {};

TEST_P(DocumentOverride, OptionsBesideTheDocumentOverrideItsEntries) {
    TemporaryFolder folder;
    const std::string document = folder.file("design.tarvo");
    std::vector<std::string> saving = GetParam().saved;
    saving.insert(saving.end(), {"--save-design", document});
    ASSERT_EQ(runcli(saving).status, 0);
    std::vector<std::string> opening = {"--open", document};
    opening.insert(opening.end(), GetParam().given.begin(), GetParam().given.end());
    const RunOutputs opened = runwithfiles(opening, folder, true);
    const RunOutputs direct = runwithfiles(GetParam().expected, folder, true);
    EXPECT_EQ(opened.report, direct.report);
    EXPECT_EQ(opened.touchstone, direct.touchstone);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DocumentOverride,
    ::testing::Values(
        OverrideRow{"order_and_load", {"--n", "4", "--ripple", "0.5"}, {"--n", "6", "--load", "75"},
                    {"--n", "6", "--ripple", "0.5", "--load", "75"}},
        OverrideRow{"ripple_of_0_makes_a_butterworth", {"--n", "4", "--ripple", "0.5", "--cutoff", "7"}, {"--ripple", "0"},
                    {"--n", "4", "--ripple", "0", "--cutoff", "7"}},
        OverrideRow{"another_band_drops_the_band_edges_and_mask_edges",
                    {"--band", "bandpass", "--n", "3", "--lower-mhz", "95", "--upper-mhz", "105", "--pass-lower-mhz",
                     "96", "--pass-db", "2"},
                    {"--band", "lowpass", "--cutoff", "30"},
                    {"--n", "3", "--cutoff", "30", "--pass-db", "2"}},
        OverrideRow{"another_family_drops_the_elliptic_attenuation",
                    {"--family", "elliptic", "--n", "5", "--ripple", "0.2", "--elliptic-db", "45"},
                    {"--family", "legendre"},
                    {"--family", "legendre", "--n", "5"}},
        OverrideRow{"a_low_pass_drops_the_coupled_topology",
                    {"--band", "bandpass", "--topology", "coupled", "--n", "3", "--lower-mhz", "98", "--upper-mhz",
                     "102", "--resonator-nh", "100"},
                    {"--band", "highpass", "--cutoff", "20"},
                    {"--n", "3", "--highpass", "--cutoff", "20"}},
        OverrideRow{"tolerance_seed_and_decimal_comma",
                    joined({"--n", "5", "--ripple", "0.25", "--cutoff", "10.7"}, kTolerance),
                    {"--seed", "12", "--decimal-separator", ","},
                    {"--n", "5", "--ripple", "0,25", "--cutoff", "10,7", "--monte-carlo", "300", "--c-tol", "5",
                     "--l-tol", "2", "--distribution", "gaussian", "--seed", "12", "--decimal-separator", ","}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentOpen, BadDocumentStopsTheRunAndWritesNothing) {
    TemporaryFolder folder;
    const std::string document = folder.file("bad.tarvo");
    writebytes(document, R"({"format": "tarvo-design", "version": 1,
        "design": {"family": "chebyshev", "band": "lowpass", "n": "five", "ripple_db": 0.1,
                   "cutoff_mhz": 10, "load_ohms": 50, "q": 250}})");
    for (const char* json : {"--json", "--table-only"}) {
        const CliOutcome outcome = runcli({"--open", document, "--spice", folder.file("lp.cir"), "--save-design",
                                           folder.file("saved.tarvo"), json});
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, document + ": design.n: not a whole number (\"five\")\n");
    }
    const CliOutcome missing = runcli({"--open", folder.file("gone.tarvo")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, folder.file("gone.tarvo") + ": no such file.\n");
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"bad.tarvo"}));
}

TEST(DocumentOpen, SavedAgainKeepsTheUnknownKeysAndTheEntriesItDidNotUse) {
    TemporaryFolder folder;
    const std::string document = folder.file("later.tarvo");
    writebytes(document, R"({"format": "tarvo-design", "version": 1, "source_ohms": 25,
        "design": {"family": "legendre", "band": "highpass", "n": 4, "cutoff_mhz": 30, "load_ohms": 50,
                   "q": 200, "coupled": null},
        "span": {"start_mhz": 5, "stop_mhz": 95, "points": 19, "log": false, "grid": "fine"}})");
    const std::string again = folder.file("again.tarvo");
    ASSERT_EQ(runcli({"--open", document, "--n", "5", "--save-design", again}).status, 0);
    const nlohmann::ordered_json saved = nlohmann::ordered_json::parse(readbytes(again));
    EXPECT_EQ(saved["design"]["n"], 5);
    EXPECT_EQ(saved["source_ohms"], 25);
    EXPECT_TRUE(saved["design"].contains("coupled"));
    EXPECT_EQ(saved["span"]["grid"], "fine");
    EXPECT_EQ(saved["span"]["points"], 19);
    EXPECT_EQ(saved["span"]["start_mhz"], 5.0);
}

TEST(DocumentOpen, UsageErrorsOfTheMergedCommandLine) {
    TemporaryFolder folder;
    const std::string document = folder.file("design.tarvo");
    ASSERT_EQ(runcli({"--n", "4", "--save-design", document}).status, 0);
    testing::expectusageerror(runcli({"--open", document, "--suggest"}),
                              "--open does not go with --suggest");
    testing::expectusageerror(runcli({"--n", "4", "--table-only", "--save-design", document}),
                              "--save-design needs a design, not --table-only");
    testing::expectusageerror(runcli({"--open", document, "--band", "bandpass"}),
                              "--band bandpass needs --lower-mhz and --upper-mhz");
}

}  // namespace
}  // namespace tarvo
