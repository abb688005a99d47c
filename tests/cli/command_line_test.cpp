// Reading tarvo-cli's command line: which arguments become which field texts and
// clicks, and which command lines are refused.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace tarvo::cli {

void PrintTo(const CliOptions& o, std::ostream* out) {
    const auto text = [](const std::optional<std::string>& t) { return t ? "'" + *t + "'" : "-"; };
    *out << "{n " << text(o.elementCountText) << ", ripple " << text(o.rippleDbText) << ", cutoff "
         << text(o.cutoffMhzText) << ", load " << text(o.loadOhmsText) << ", q " << text(o.inductorQText)
         << ", series " << o.seriesFirst << ", highpass " << o.highPass << ", table-only " << o.tableOnly
         << ", save " << text(o.savePath) << ", separator " << text(o.decimalSeparator) << ", json "
         << o.json << ", help " << o.help << ", c-series " << text(o.capacitorSeriesText) << ", l-series "
         << text(o.inductorSeriesText) << ", mask " << text(o.passEdgeMhzText) << " " << text(o.passLossMaxDbText)
         << " " << text(o.stopEdgeMhzText) << " " << text(o.stopAttenuationMinDbText) << " "
         << text(o.returnLossMinDbText) << ", suggest-n " << o.suggestOrder << ", monte-carlo "
         << text(o.monteCarloTrialsText) << " c-tol " << text(o.capacitorTolerancePercentText) << " l-tol "
         << text(o.inductorTolerancePercentText) << " distribution " << text(o.distributionText) << " seed "
         << text(o.seedText) << " threads " << text(o.threadsText) << " trials-csv " << text(o.trialsCsvPath)
         << "}";
}

namespace {

struct AcceptedRow {
    const char* name;
    std::vector<std::string> arguments;
    CliOptions expected;
};

const AcceptedRow kAccepted[] = {
    {"no_arguments_keep_every_startup_text", {}, {}},
    {"negative_value_after_its_option", {"--ripple", "-1"}, {.rippleDbText = "-1"}},
    {"value_after_equals_sign", {"--ripple=-1"}, {.rippleDbText = "-1"}},
    {"value_that_looks_like_an_option_after_equals", {"--save=--json"}, {.savePath = "--json"}},
    {"value_with_one_dash", {"--save", "-"}, {.savePath = "-"}},
    {"every_check_option", {"--require-pass", "--at-mhz", "1,5;7"},
     {.requirePass = true, .spotFrequenciesMhzText = "1,5;7"}},
    {"equals_sign_inside_a_value", {"--save=a=b.cir"}, {.savePath = "a=b.cir"}},
    {"empty_text_is_typed_as_given", {"--q", ""}, {.inductorQText = ""}},
    {"later_option_overrides_earlier", {"--n", "3", "--n", "7"}, {.elementCountText = "7"}},
    {"multibyte_separator_is_one_character", {"--decimal-separator", "\xD9\xAB"},
     {.decimalSeparator = "\xD9\xAB"}},
    {"every_option",
     {"--n", "4", "--ripple", "0.5", "--cutoff", "7.1", "--load", "75", "--series", "--highpass",
      "--q", "120", "--table-only", "--save", "lp.cir", "--decimal-separator", ",", "--json", "--help",
      "--version"},
     {.elementCountText = "4",
      .rippleDbText = "0.5",
      .cutoffMhzText = "7.1",
      .loadOhmsText = "75",
      .inductorQText = "120",
      .seriesFirst = true,
      .highPass = true,
      .tableOnly = true,
      .savePath = "lp.cir",
      .decimalSeparator = ",",
      .json = true,
      .help = true,
      .version = true}},
    {"every_sweep_option",
     {"--response", "lp.csv", "--spice", "lp.spice", "--fstart", "0.5", "--fstop", "40", "--points", "201",
      "--log"},
     {.responsePath = "lp.csv",
      .spicePath = "lp.spice",
      .startMhzText = "0.5",
      .stopMhzText = "40",
      .pointsText = "201",
      .logarithmic = true}},
    {"sweep_options_with_the_netlist_alone", {"--spice", "x.cir", "--points", "3"},
     {.spicePath = "x.cir", .pointsText = "3"}},
    {"every_analysis_option",
     {"--c-series", "E24", "--l-series", "E12", "--pass-mhz", "8", "--pass-db", "0.5", "--stop-mhz", "20",
      "--stop-db", "40", "--return-loss-db", "15", "--suggest-n"},
     {.capacitorSeriesText = "E24",
      .inductorSeriesText = "E12",
      .passEdgeMhzText = "8",
      .passLossMaxDbText = "0.5",
      .stopEdgeMhzText = "20",
      .stopAttenuationMinDbText = "40",
      .returnLossMinDbText = "15",
      .suggestOrder = true}},
    {"series_names_in_either_case", {"--c-series=e192", "--l-series", "NONE"},
     {.capacitorSeriesText = "e192", .inductorSeriesText = "NONE"}},
    // The figures are numbers in the run's decimal separator, read when the run starts.
    {"mask_figures_are_kept_as_typed", {"--pass-mhz", "8,5", "--stop-db", "-3"},
     {.passEdgeMhzText = "8,5", .stopAttenuationMinDbText = "-3"}},
    {"sweep_options_with_the_touchstone_file_and_parts_list",
     {"--bom", "lp.csv", "--fstop", "20", "--touchstone", "lp.s2p"},
     {.touchstonePath = "lp.s2p", .partsListPath = "lp.csv", .stopMhzText = "20"}},
    {"every_tolerance_option",
     {"--monte-carlo", "1000", "--c-tol", "5", "--l-tol=2.5", "--distribution", "gaussian", "--seed", "42",
      "--threads", "2", "--trials-csv", "t.csv"},
     {.monteCarloTrialsText = "1000",
      .capacitorTolerancePercentText = "5",
      .inductorTolerancePercentText = "2.5",
      .distributionText = "gaussian",
      .seedText = "42",
      .threadsText = "2",
      .trialsCsvPath = "t.csv"}},
    // The values are read when the run starts (readtolerancesettings), like the mask's.
    {"tolerance_values_are_kept_as_typed", {"--monte-carlo", "0", "--c-tol", "-1", "--l-tol", "x,5"},
     {.monteCarloTrialsText = "0", .capacitorTolerancePercentText = "-1", .inductorTolerancePercentText = "x,5"}},
};

class CliCommandLineAccepted : public ::testing::TestWithParam<AcceptedRow> {};

TEST_P(CliCommandLineAccepted, GivesTheOptions) {
    EXPECT_EQ(parsecommandline(GetParam().arguments), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CliCommandLineAccepted, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedRow {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

const RefusedRow kRefused[] = {
    {"unknown_option", {"--bogus"}, "unknown option '--bogus'"},
    {"unknown_option_with_a_value", {"--bogus=1"}, "unknown option '--bogus=1'"},
    {"short_option", {"-n", "5"}, "unknown option '-n'; did you mean --n?"},
    {"abbreviated_option", {"--rip", "0.1"}, "unknown option '--rip'; did you mean --ripple?"},
    {"abbreviation_of_several", {"--st", "1"}, "unknown option '--st'"},
    {"one_letter_left_out", {"--cutof", "12"}, "unknown option '--cutof'; did you mean --cutoff?"},
    {"british_spelling", {"--centre-mhz=100"}, "unknown option '--centre-mhz=100'; did you mean --center-mhz?"},
    {"near_one_with_its_value", {"--ripple0.5"}, "unknown option '--ripple0.5'; did you mean --ripple?"},
    {"option_names_are_lower_case", {"--JSON"}, "unknown option '--JSON'; did you mean --json?"},
    {"lone_double_dash", {"--"}, "unknown option '--'"},
    {"bare_argument", {"5"}, "unexpected argument '5'"},
    {"value_missing_at_the_end", {"--json", "--n"}, "option '--n' needs a value"},
    {"value_missing_before_an_option", {"--save", "--json"}, "option '--save' needs a value"},
    {"value_missing_before_an_unknown_option", {"--ripple", "--bogus"}, "option '--ripple' needs a value"},
    {"spot_frequencies_without_a_design", {"--at-mhz", "5", "--table-only"}, "--at-mhz needs a design, not --table-only"},
    {"pass_required_without_a_design", {"--table-only", "--require-pass"},
     "--require-pass needs a design, not --table-only"},
    {"flag_given_a_value", {"--json=yes"}, "option '--json' takes no value"},
    {"empty_separator", {"--decimal-separator", ""}, "the decimal separator must be one character, not ''"},
    {"two_character_separator", {"--decimal-separator=,,"},
     "the decimal separator must be one character, not ',,'"},
    {"sweep_option_without_an_export", {"--fstart", "1"},
     "--fstart, --fstop, --points and --log need --response, --spice or --touchstone"},
    {"logarithmic_without_an_export", {"--log", "--save", "lp.cir"},
     "--fstart, --fstop, --points and --log need --response, --spice or --touchstone"},
    {"response_without_a_design", {"--response", "lp.csv", "--table-only"},
     "--response and --spice need a design, not --table-only"},
    {"netlist_without_a_design", {"--table-only", "--spice", "lp.cir"},
     "--response and --spice need a design, not --table-only"},
    {"unknown_capacitor_series", {"--c-series", "E25"},
     "--c-series 'E25' is not a series: E6, E12, E24, E48, E96, E192 or none"},
    {"inductor_series_with_a_blank", {"--l-series", "E 12"},
     "--l-series 'E 12' is not a series: E6, E12, E24, E48, E96, E192 or none"},
    {"empty_series", {"--c-series="}, "--c-series '' is not a series: E6, E12, E24, E48, E96, E192 or none"},
    {"suggestion_without_a_design", {"--suggest-n", "--table-only"}, "--suggest-n needs a design, not --table-only"},
    {"series_without_a_design", {"--table-only", "--l-series", "E6"}, "--l-series needs a design, not --table-only"},
    {"mask_figure_without_a_design", {"--table-only", "--return-loss-db", "10"},
     "--return-loss-db needs a design, not --table-only"},
    {"touchstone_without_a_design", {"--touchstone", "lp.s2p", "--table-only"},
     "--touchstone and --bom need a design, not --table-only"},
    {"parts_list_without_a_design", {"--table-only", "--bom", "lp.csv"},
     "--touchstone and --bom need a design, not --table-only"},
    {"tolerance_analysis_without_a_design", {"--monte-carlo", "10", "--c-tol", "5", "--l-tol", "5", "--table-only"},
     "--monte-carlo needs a design, not --table-only"},
    {"tolerance_analysis_without_tolerances", {"--monte-carlo", "10"}, "--monte-carlo needs --c-tol and --l-tol"},
    {"tolerance_analysis_without_the_inductors", {"--monte-carlo", "10", "--c-tol", "5"},
     "--monte-carlo needs --c-tol and --l-tol"},
    {"capacitor_tolerance_alone", {"--c-tol", "5"}, "--c-tol needs --monte-carlo"},
    {"seed_alone", {"--seed", "7", "--json"}, "--seed needs --monte-carlo"},
    {"trials_file_alone", {"--trials-csv", "t.csv"}, "--trials-csv needs --monte-carlo"},
    {"tolerance_setting_before_table_only", {"--threads", "2", "--table-only"}, "--threads needs --monte-carlo"},
};

class CliCommandLineRefused : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(CliCommandLineRefused, SaysWhichArgumentIsWrong) {
    try {
        parsecommandline(GetParam().arguments);
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliCommandLineRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// Every option of the program's synopsis is accepted, named in the usage text and
// explained on a line of its own in the help.
TEST(CliCommandLineHelp, ExplainsEveryOptionItAccepts) {
    const std::vector<std::pair<std::string, std::string>> synopsis = {
        {"--n", "TEXT"},       {"--ripple", "TEXT"},       {"--cutoff", "TEXT"},
        {"--load", "TEXT"},    {"--series", ""},           {"--highpass", ""},
        {"--q", "TEXT"},       {"--table-only", ""},       {"--save", "FILE"},
        {"--response", "FILE"}, {"--spice", "FILE"},       {"--touchstone", "FILE"},
        {"--bom", "FILE"},     {"--fstart", "MHZ"},
        {"--fstop", "MHZ"},    {"--points", "N"},          {"--log", ""},
        {"--decimal-separator", "C"}, {"--json", ""},      {"--help", ""},
        {"--c-series", "E"},   {"--l-series", "E"},        {"--pass-mhz", "MHZ"},
        {"--pass-db", "DB"},   {"--stop-mhz", "MHZ"},      {"--stop-db", "DB"},
        {"--return-loss-db", "DB"}, {"--suggest-n", ""},   {"--require-pass", ""},
        {"--at-mhz", "F[,F...]"},
        {"--version", ""},
        {"--monte-carlo", "TRIALS"}, {"--c-tol", "PCT"},   {"--l-tol", "PCT"},
        {"--distribution", "NAME"}, {"--seed", "S"},        {"--threads", "N"},
        {"--trials-csv", "FILE"},
        {"--c-q", "Q"},        {"--c-esl-nh", "NH"},       {"--l-cp-pf", "PF"},
        {"--node-pf", "PF"},   {"--preset", "NAME"},       {"--absorb", ""},
    };
    for (const auto& [name, value] : synopsis) {
        const std::string shown = value.empty() ? name : name + " " + value;
        EXPECT_NE(usagetext().find(shown), std::string::npos) << shown;
        EXPECT_NE(helptext().find("\n  " + shown), std::string::npos) << shown;
        std::vector<std::string> arguments = {name};
        if (!value.empty()) arguments.push_back(name == "--decimal-separator" ? "," : value == "E" ? "E24" : "x");
        const bool sweep = name == "--fstart" || name == "--fstop" || name == "--points" || name == "--log";
        if (sweep) arguments.insert(arguments.end(), {"--response", "x"});
        // The tolerance settings come with the analysis, and it with the two tolerances.
        const bool tolerance = name == "--monte-carlo" || name == "--c-tol" || name == "--l-tol" ||
                               name == "--distribution" || name == "--seed" || name == "--threads" ||
                               name == "--trials-csv";
        if (tolerance) arguments.insert(arguments.begin(), {"--monte-carlo", "1", "--c-tol", "1", "--l-tol", "1"});
        // A preset is named, and --absorb comes with something to absorb.
        if (name == "--preset") arguments.back() = "Wire-wound 0805 chip inductor (10 nH)";
        if (name == "--absorb") arguments.insert(arguments.end(), {"--node-pf", "0.1"});
        EXPECT_NO_THROW(parsecommandline(arguments)) << shown;
    }
}

TEST(CliCommandLineHelp, GivesTheUnitsOfTheNumbers) {
    const std::string help = helptext();
    for (const char* phrase : {"ripple in dB", "cutoff frequency in MHz", "resistance in ohms",
                               "capacitors in pF", "inductors in nH", "IEC 60063 series"}) {
        EXPECT_NE(help.find(phrase), std::string::npos) << phrase;
    }
}

}  // namespace
}  // namespace tarvo::cli
