// tarvo-cli designing a band pass or band stop through the synthesis library: the design
// it reports equals synthesizefilter's for the same request, the JSON keys of a band, the
// files it writes, and every combination it refuses as a usage error with nothing written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis/filter_design.h"
#include "analysis/frequency_sweep.h"
#include "circuit/response_csv.h"
#include "support/cli_run.h"
#include "support/temporary_folder.h"

namespace tarvo::cli {
namespace {

using nlohmann::json;
using tarvo::testing::CliOutcome;
using tarvo::testing::readbytes;
using tarvo::testing::runcli;
using tarvo::testing::TemporaryFolder;
using tarvo::testing::with;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The 0.1 dB Chebyshev band pass of the README: 5 resonators from 95 to 105 MHz into 50 ohms.
const FilterRequest kBandPass{{Family::Chebyshev, 5, 0.1L, 0}, {{BandType::BandPass, 0, {95, 105}}, 50, true, 250.0L}};
const std::vector<std::string> kBandPassArguments{"--band", "bandpass", "--lower-mhz", "95", "--upper-mhz", "105",
                                                  "--n", "5", "--ripple", "0.1"};

TEST(CliBand, ReportsTheSynthesisedDesignAsJson) {
    std::vector<std::string> arguments = kBandPassArguments;
    arguments.push_back("--json");
    const CliOutcome outcome = runcli(arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const json report = json::parse(outcome.out);
    for (const char* key : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit7", "Memo1", "Memo2", "saved"}) {
        EXPECT_TRUE(report[key].is_null()) << key;
    }
    const json& design = report["design"];
    EXPECT_EQ(design["family"], "chebyshev");
    EXPECT_EQ(design["band"], "bandpass");
    EXPECT_EQ(design["n"], 5);
    EXPECT_EQ(design["ripple_db"], 0.1);
    EXPECT_TRUE(design["cutoff_mhz"].is_null());
    EXPECT_EQ(design["lower_mhz"], 95.0);
    EXPECT_EQ(design["upper_mhz"], 105.0);
    EXPECT_NEAR(double(design["center_mhz"]), std::sqrt(95.0 * 105.0), 1e-12);  // geometric, not 100
    EXPECT_EQ(design["load_ohms"], 50.0);
    EXPECT_EQ(design["source_ohms"], 50.0);
    EXPECT_EQ(design["q"], 250.0);

    // One object per part, a resonator's capacitor and inductor under one k, the values
    // those of the synthesis library for the same request.
    const Ladder ladder = synthesizefilter(kBandPass).ladder;
    const json& rows = report["ladder"];
    ASSERT_EQ(rows.size(), 10u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Branch& branch = ladder.branches[i / 2];
        const bool capacitor = i % 2 == 0;
        EXPECT_EQ(rows[i]["k"], i / 2 + 1);
        EXPECT_EQ(rows[i]["part"], capacitor ? "cap" : "ind");
        EXPECT_EQ(rows[i]["conn"], i / 2 % 2 == 0 ? "par" : "ser");
        EXPECT_EQ(rows[i]["branch"], i / 2 % 2 == 0 ? "parallel LC" : "series LC");
        EXPECT_EQ(double(rows[i]["ideal"]), capacitor ? branch.capacitancePf : branch.inductanceNh);
    }
    // The band's mask: both edges of each kind, both 3 dB points, the least attenuation.
    const json& mask = report["mask"];
    ASSERT_TRUE(mask["pass_mhz"].is_array() && mask["stop_mhz"].is_array() && mask["cutoff_3db_mhz"].is_array());
    EXPECT_EQ(double(mask["pass_mhz"][0]), ladder.rippleEdges.lowerMhz);
    EXPECT_EQ(double(mask["pass_mhz"][1]), ladder.rippleEdges.upperMhz);
    EXPECT_LT(double(mask["stop_mhz"][0]), 95);
    EXPECT_GT(double(mask["stop_mhz"][1]), 105);
    EXPECT_NEAR(double(mask["cutoff_3db_mhz"][0]), 95, 0.6);  // the losses of Q 250 move them a little
    EXPECT_NEAR(double(mask["cutoff_3db_mhz"][1]), 105, 0.6);
}

TEST(CliBand, WritesTheSynthesisedLadderToEveryFile) {
    const TemporaryFolder folder;
    std::vector<std::string> arguments = kBandPassArguments;
    arguments.insert(arguments.end(), {"--response", folder.file("r.csv"), "--spice", folder.file("n.cir"),
                                       "--touchstone", folder.file("t.s2p"), "--bom", folder.file("b.csv")});
    const CliOutcome outcome = runcli(arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const Ladder ladder = synthesizefilter(kBandPass).ladder;
    // Two bandwidths either side of the band: 75 to 125 MHz.
    EXPECT_EQ(readbytes(folder.file("r.csv")), responsecsv(sweepresponse(ladder, {75, 125, 1001, FrequencyScale::Linear})));
    EXPECT_THAT(readbytes(folder.file("n.cir")),
                StartsWith("* Tarvo band-pass LC ladder: 5 branches, 3 dB edges 95 and 105 MHz, centre 99.87492177719"));
    EXPECT_THAT(readbytes(folder.file("t.s2p")),
                HasSubstr("! 5-resonator 0.1 dB Chebyshev band pass, 3 dB edges 95 and 105 MHz, shunt branch next to the "
                          "load\n"));
    const std::string bom = readbytes(folder.file("b.csv"));
    EXPECT_THAT(bom, HasSubstr("\nC1,cap,"));
    EXPECT_THAT(bom, HasSubstr(",pF,,,,par,parallel LC,\nL1,ind,"));
    // L1 of 6.131 nH is below 10 nH; L2 of 1238.18 nH typically self-resonates near
    // 10000/sqrt(1238.18) = 284.2 MHz, below 3 x 105 MHz.
    EXPECT_THAT(bom, HasSubstr(",nH,,,,par,parallel LC,below 10 nH\nC2,cap,"));
    EXPECT_THAT(bom, HasSubstr(",nH,,,,ser,series LC,self-resonance about 284.2 MHz < 3 x 105 MHz\nC3,cap,"));
    EXPECT_THAT(outcome.out, HasSubstr("Design: 5-resonator 0.1 dB Chebyshev band pass"));
}

// The coupled topology of the same band: the design, its report and its warnings as
// synthesizefilter makes them, with E12 inductors by default and the series of --l-series.
TEST(CliCoupled, ReportsTheCoupledDesignAndItsAchievements) {
    std::vector<std::string> arguments = kBandPassArguments;
    arguments.insert(arguments.end(), {"--topology", "coupled", "--json"});
    const CliOutcome outcome = runcli(arguments);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const json report = json::parse(outcome.out);
    FilterRequest request = kBandPass;
    request.topology = Topology::Coupled;
    const FilterDesign design = synthesizefilter(request);

    const json& object = report["design"];
    EXPECT_EQ(object["topology"], "coupled");
    EXPECT_EQ(object["source_ohms"], 50.0);
    const json& coupled = object["coupled"];
    EXPECT_EQ(coupled["inductor_nh"], 39.0);
    EXPECT_EQ(coupled["inductor_rule"], "balanced");
    EXPECT_EQ(coupled["inductor_series"], "E12");
    EXPECT_EQ(coupled["shape"], "equal ripple");
    EXPECT_EQ(double(coupled["achieved_lower_mhz"]), design.coupled->achievedEdges.lowerMhz);
    EXPECT_EQ(double(coupled["achieved_upper_mhz"]), design.coupled->achievedEdges.upperMhz);
    EXPECT_NEAR(double(coupled["achieved_lower_mhz"]), 95, 0.01);
    EXPECT_NEAR(double(coupled["ripple_db"]), 0.1, 0.01);
    EXPECT_EQ(coupled["entered_ripple_db"], 0.1);
    EXPECT_EQ(double(coupled["centre_loss_db"]), *design.coupled->centreLossDb);
    EXPECT_EQ(coupled["inductor_spread"], 1.0);
    EXPECT_EQ(coupled["reached_bandwidth_fraction"], 1.0);
    EXPECT_EQ(coupled["targets_reached"], true);

    // 6 series capacitors and 5 tanks of two parts each, as the synthesis made them.
    const json& rows = report["ladder"];
    ASSERT_EQ(rows.size(), 16u);
    const std::vector<ComponentPlace> places = components(design.ladder);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]["k"], places[i].branch + 1);
        EXPECT_EQ(double(rows[i]["ideal"]), componentvalue(design.ladder, places[i]));
        if (places[i].part == PartKind::Inductor) {
            EXPECT_EQ(rows[i]["ideal"], 39.0);
        }
    }
    // Parts of 3.5 pF and more, 39 nH resonating near 1601 MHz: nothing to warn of.
    EXPECT_EQ(report["warnings"], json::array());

    arguments.insert(arguments.end(), {"--l-series", "E6"});
    EXPECT_EQ(json::parse(runcli(arguments).out)["design"]["coupled"]["inductor_nh"], 33.0);

    // The classical design of the band has a 6.1 nH tank inductor, among other concerns.
    std::vector<std::string> classical = kBandPassArguments;
    classical.push_back("--json");
    const json classicalReport = json::parse(runcli(classical).out);
    const json& warnings = classicalReport["warnings"];
    ASSERT_FALSE(warnings.empty());
    EXPECT_EQ(warnings[0]["code"], "small_inductor");
    EXPECT_EQ(warnings[0]["part"], "L1");
    EXPECT_EQ(warnings[0]["message"], "L1 is 6.131 nH, below 10 nH: the size of a board's strays and pads");
    EXPECT_EQ(classicalReport["design"]["topology"], "classical");
}

// 1000 nH resonators cannot reach 90 to 110 MHz: exit status 1, the message on standard
// error, no file written, and the closest design shown with what it achieved.
TEST(CliCoupled, RefusesABandOutOfReachShowingTheClosestDesign) {
    const TemporaryFolder folder;
    const std::vector<std::string> arguments{"--band", "bandpass", "--lower-mhz", "90", "--upper-mhz", "110",
                                             "--n", "5", "--ripple", "0.1", "--topology", "coupled",
                                             "--resonator-nh", "1000", "--bom", folder.file("b.csv")};
    const CliOutcome outcome = runcli(arguments);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, StartsWith("The coupled-resonator design with 1000 nH resonators cannot reach the band "
                                        "90 to 110 MHz with a ripple of 0.1 dB: the closest design has its 3 dB "
                                        "points "));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_THAT(outcome.out, StartsWith("Closest design (refused): 5-resonator 0.1 dB Chebyshev band pass, coupled "
                                        "resonators, 3 dB edges 90 and 110 MHz"));
    EXPECT_THAT(outcome.out, HasSubstr("\nAchieved: 3 dB points "));
    EXPECT_THAT(outcome.out, HasSubstr("of the entered bandwidth; the entered band is out of its reach\n"));

    std::vector<std::string> json = arguments;
    json.push_back("--json");
    const CliOutcome reported = runcli(json);
    EXPECT_EQ(reported.status, 1);
    const nlohmann::json report = nlohmann::json::parse(reported.out);
    EXPECT_EQ(report["error"], reported.err.substr(0, reported.err.size() - 1));
    EXPECT_TRUE(report["bom"].is_null());
    EXPECT_TRUE(report["Edit1"].is_null());
    const nlohmann::json& coupled = report["design"]["coupled"];
    EXPECT_EQ(coupled["targets_reached"], false);
    EXPECT_LT(double(coupled["reached_bandwidth_fraction"]), 1);
    EXPECT_GT(double(coupled["achieved_lower_mhz"]), 90.09);
    EXPECT_FALSE(report["warnings"].empty());  // its sub-picofarad capacitors
}

TEST(CliBand, TakesTheBandByItsCentreAndBandwidth) {
    const CliOutcome outcome = runcli({"--band", "bandstop", "--center-mhz", "100", "--bandwidth-mhz", "10", "--n", "3",
                                       "--ripple", "0", "--json"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const json design = json::parse(outcome.out)["design"];
    EXPECT_EQ(design["family"], "butterworth");
    EXPECT_NEAR(double(design["upper_mhz"]) - double(design["lower_mhz"]), 10, 1e-12);
    EXPECT_NEAR(double(design["lower_mhz"]) * double(design["upper_mhz"]), 10000, 1e-9);
    EXPECT_EQ(design["center_mhz"], 100.0);
}

using RefusedRow = tarvo::testing::UsageErrorRow;

class CliBandRefused : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(CliBandRefused, AsAUsageErrorWritingNothing) {
    const TemporaryFolder folder;
    std::vector<std::string> arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"--response", folder.file("r.csv"), "--bom", folder.file("b.csv")});
    const CliOutcome outcome = runcli(arguments);
    tarvo::testing::expectusageerror(outcome, GetParam().message);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

const std::vector<std::string> kEdges{"--band", "bandpass", "--lower-mhz", "95", "--upper-mhz", "105"};

INSTANTIATE_TEST_SUITE_P(
    Table, CliBandRefused,
    ::testing::Values(
        RefusedRow{"unknown_band", {"--band", "notch"}, "--band 'notch' is none of"},
        RefusedRow{"high_pass_flag_beside_a_band", with(kEdges, {"--highpass"}), "--highpass and --band bandpass"},
        RefusedRow{"missing_upper_edge", {"--band", "bandpass", "--lower-mhz", "95"}, "--band bandpass needs"},
        RefusedRow{"centre_without_bandwidth", {"--band", "bandstop", "--center-mhz", "100"}, "--band bandstop needs"},
        RefusedRow{"edges_and_centre", with(kEdges, {"--center-mhz", "100", "--bandwidth-mhz", "10"}),
                   "--band bandpass takes its edges or its centre"},
        RefusedRow{"edges_for_a_low_pass", {"--lower-mhz", "95", "--upper-mhz", "105"}, "--lower-mhz, --upper-mhz"},
        RefusedRow{"band_mask_for_a_high_pass", {"--highpass", "--pass-lower-mhz", "20"}, "--pass-lower-mhz"},
        RefusedRow{"cutoff_for_a_band", with(kEdges, {"--cutoff", "10"}), "--band bandpass takes its band edges"},
        RefusedRow{"circuit_file_of_a_band", with(kEdges, {"--save", "x.cir"}), "--save writes the main window's"},
        RefusedRow{"table_only_of_a_band", with(kEdges, {"--table-only"}), "--table-only is the main window's"},
        RefusedRow{"low_pass_mask_edges_for_a_band", with(kEdges, {"--pass-mhz", "100"}),
                   "--band bandpass takes --pass-lower-mhz"},
        RefusedRow{"reversed_edges", {"--band", "bandpass", "--lower-mhz", "105", "--upper-mhz", "95"},
                   "The upper band edge must be above the lower one"},
        RefusedRow{"equal_edges", {"--band", "bandstop", "--lower-mhz", "100", "--upper-mhz", "100"},
                   "The upper band edge must be above the lower one"},
        RefusedRow{"bandwidth_of_twice_the_centre", {"--band", "bandpass", "--center-mhz", "10", "--bandwidth-mhz", "20"},
                   "The bandwidth must be less than twice the centre frequency"},
        RefusedRow{"edge_that_is_no_number", {"--band", "bandpass", "--lower-mhz", "x", "--upper-mhz", "105"},
                   "--lower-mhz 'x':"},
        RefusedRow{"zero_edge", {"--band", "bandpass", "--lower-mhz", "0", "--upper-mhz", "105"},
                   "--lower-mhz must be above 0 MHz"},
        RefusedRow{"order_61", with(kEdges, {"--n", "61"}), "The order N of a Chebyshev filter must be from 1 to 60"},
        RefusedRow{"ripple_above_3_db", with(kEdges, {"--ripple", "3.5"}),
                   "The passband ripple of a Chebyshev filter must be above 0 dB and at most 3 dB"},
        RefusedRow{"negative_ripple", with(kEdges, {"--ripple", "-1"}), "--ripple must not be negative"},
        RefusedRow{"zero_load", with(kEdges, {"--load", "0"}), "The load resistance must be above 0 ohms"},
        RefusedRow{"lower_stop_edge_inside_the_passband", with(kEdges, {"--stop-lower-mhz", "97"}),
                   "The lower stopband edge must be below the lower passband edge for a band pass"},
        RefusedRow{"band_stop_pass_edge_inside_the_stopband",
                   {"--band", "bandstop", "--lower-mhz", "95", "--upper-mhz", "105", "--pass-upper-mhz", "101"},
                   "The upper passband edge must be above the upper stopband edge for a band stop"},
        RefusedRow{"unknown_topology", with(kEdges, {"--topology", "tee"}),
                   "--topology 'tee' is neither classical nor coupled"},
        RefusedRow{"coupled_band_stop",
                   {"--band", "bandstop", "--lower-mhz", "95", "--upper-mhz", "105", "--topology", "coupled"},
                   "--topology coupled is a band pass, not a band stop"},
        RefusedRow{"coupled_low_pass", {"--topology", "coupled"}, "--topology coupled is a band pass, not a low pass"},
        RefusedRow{"resonator_inductor_of_a_classical_band", with(kEdges, {"--resonator-nh", "33"}),
                   "--resonator-nh is the inductor of the coupled resonators"},
        RefusedRow{"coupled_series_first", with(kEdges, {"--topology", "coupled", "--series"}),
                   "--series chooses the first branch of the classical ladder"},
        RefusedRow{"coupled_eleven_resonators", with(kEdges, {"--topology", "coupled", "--n", "11"}),
                   "A coupled-resonator band pass has from 1 to 10 resonators"},
        RefusedRow{"negative_resonator_inductor", with(kEdges, {"--topology", "coupled", "--resonator-nh", "-33"}),
                   "--resonator-nh must be above 0 nH"},
        RefusedRow{"resonator_inductor_that_is_no_number",
                   with(kEdges, {"--topology", "coupled", "--resonator-nh", "33n"}), "--resonator-nh '33n':"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::cli
