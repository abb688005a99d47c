// Reading the tolerance analysis settings of tarvo-cli's command line: the values that
// become the analysis's settings and the ones refused before any step runs.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/tolerance_options.h"
#include "support/separator_guard.h"

namespace tarvo {

void PrintTo(const ToleranceSettings& s, std::ostream* out) {
    *out << "{c " << s.capacitorTolerancePercent << " %";
    if (s.capacitorTolerancePf) *out << " (" << *s.capacitorTolerancePf << " pF below 10 pF)";
    *out << ", l " << s.inductorTolerancePercent << " %, "
         << distributionname(s.distribution) << ", " << s.trials << " trials, seed " << s.seed << ", threads "
         << s.threads << "}";
}

namespace cli {
namespace {

// The options of a run with --monte-carlo, read by parsecommandline as a user gives them.
CliOptions optionsof(const std::vector<std::string>& arguments) { return parsecommandline(arguments); }

struct AcceptedRow {
    const char* name;
    const char* separator;
    std::vector<std::string> arguments;
    ToleranceSettings expected;
};

const AcceptedRow kAccepted[] = {
    // Seed 1 and one thread per core when left out, the uniform distribution.
    {"defaults_of_the_settings_left_out", ".", {"--monte-carlo", "10000", "--c-tol", "5", "--l-tol", "2"},
     {.capacitorTolerancePercent = 5, .inductorTolerancePercent = 2, .trials = 10000, .seed = 1, .threads = 0}},
    {"every_setting", ".",
     {"--monte-carlo", "1", "--c-tol", "0.5", "--l-tol", "10", "--distribution", "gaussian", "--seed", "0",
      "--threads", "1024"},
     {.capacitorTolerancePercent = 0.5,
      .inductorTolerancePercent = 10,
      .distribution = ToleranceDistribution::Gaussian,
      .trials = 1,
      .seed = 0,
      .threads = 1024}},
    {"most_trials_and_largest_seed", ".",
     {"--monte-carlo", "10000000", "--c-tol", "1", "--l-tol", "1", "--seed", "18446744073709551615"},
     {.capacitorTolerancePercent = 1, .inductorTolerancePercent = 1, .trials = 10'000'000,
      .seed = 18446744073709551615u}},
    {"exact_parts_and_a_name_in_capitals", ".",
     {"--monte-carlo", "5", "--c-tol", "0", "--l-tol", "0", "--distribution", "Uniform"},
     {.capacitorTolerancePercent = 0, .inductorTolerancePercent = 0, .trials = 5}},
    {"tolerances_in_the_decimal_separator", ",", {"--monte-carlo", "5", "--c-tol", "2,5", "--l-tol", "99,5"},
     {.capacitorTolerancePercent = 2.5, .inductorTolerancePercent = 99.5, .trials = 5}},
    {"small_capacitors_in_picofarads", ",",
     {"--monte-carlo", "5", "--c-tol", "5", "--l-tol", "2", "--c-tol-pf", "0,25"},
     {.capacitorTolerancePercent = 5, .inductorTolerancePercent = 2, .capacitorTolerancePf = 0.25, .trials = 5}},
    {"small_capacitors_exact", ".", {"--monte-carlo", "5", "--c-tol", "5", "--l-tol", "2", "--c-tol-pf=0"},
     {.capacitorTolerancePercent = 5, .inductorTolerancePercent = 2, .capacitorTolerancePf = 0, .trials = 5}},
};

class CliToleranceSettingsAccepted : public ::testing::TestWithParam<AcceptedRow> {};

TEST_P(CliToleranceSettingsAccepted, GivesTheSettings) {
    tarvo::testing::SeparatorGuard restore(GetParam().separator);
    EXPECT_EQ(readtolerancesettings(optionsof(GetParam().arguments)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CliToleranceSettingsAccepted, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CliToleranceSettings, NothingWithoutTheAnalysis) {
    EXPECT_EQ(readtolerancesettings(optionsof({"--json", "--c-series", "E24"})), std::nullopt);
}

struct RefusedRow {
    const char* name;
    std::vector<std::string> arguments;  // after --monte-carlo 100 --c-tol 5 --l-tol 5
    const char* message;
};

const RefusedRow kRefused[] = {
    {"no_trials", {"--monte-carlo", "0"}, "--monte-carlo must be a number of trials from 1 to 10000000, not '0'"},
    {"one_trial_too_many", {"--monte-carlo", "10000001"},
     "--monte-carlo must be a number of trials from 1 to 10000000, not '10000001'"},
    {"trials_beyond_64_bits", {"--monte-carlo", "99999999999999999999"},
     "--monte-carlo must be a number of trials from 1 to 10000000, not '99999999999999999999'"},
    {"trials_in_exponent_form", {"--monte-carlo", "1e6"},
     "--monte-carlo must be a number of trials from 1 to 10000000, not '1e6'"},
    {"trials_with_grouping", {"--monte-carlo", "10,000"},
     "--monte-carlo must be a number of trials from 1 to 10000000, not '10,000'"},
    {"trials_with_a_sign", {"--monte-carlo", "+5"}, "--monte-carlo must be a number of trials from 1 to 10000000, not '+5'"},
    {"negative_trials", {"--monte-carlo", "-5"}, "--monte-carlo must be a number of trials from 1 to 10000000, not '-5'"},
    {"empty_trials", {"--monte-carlo="}, "--monte-carlo must be a number of trials from 1 to 10000000, not ''"},
    {"negative_tolerance", {"--c-tol", "-1"}, "--c-tol must not be negative, not '-1'"},
    {"tolerance_of_a_whole_value", {"--l-tol", "100"}, "--l-tol must be below 100 %, not '100'"},
    {"tolerance_not_a_number", {"--l-tol", "five"}, "--l-tol: 'five' is not a valid floating point value"},
    {"tolerance_with_a_percent_sign", {"--c-tol", "5%"}, "--c-tol: '5%' is not a valid floating point value"},
    {"tolerance_beyond_a_double", {"--c-tol", "1e400"}, "--c-tol '1e400' is too large"},
    {"negative_picofarads", {"--c-tol-pf", "-0.1"}, "--c-tol-pf must not be negative, not '-0.1'"},
    {"picofarads_with_their_unit", {"--c-tol-pf", "0.25pF"},
     "--c-tol-pf: '0.25pF' is not a valid floating point value"},
    {"empty_picofarads", {"--c-tol-pf="}, "--c-tol-pf: '' is not a valid floating point value"},
    {"picofarads_beyond_a_double", {"--c-tol-pf", "1e400"}, "--c-tol-pf '1e400' is too large"},
    {"unknown_distribution", {"--distribution", "normal"},
     "--distribution 'normal' is not a distribution: uniform or gaussian"},
    {"negative_seed", {"--seed", "-1"}, "--seed must be a whole number from 0 to 18446744073709551615, not '-1'"},
    {"seed_beyond_64_bits", {"--seed", "18446744073709551616"},
     "--seed must be a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
    {"seed_in_hexadecimal", {"--seed", "0x10"},
     "--seed must be a whole number from 0 to 18446744073709551615, not '0x10'"},
    {"negative_threads", {"--threads", "-1"}, "--threads must be from 0 (one per core) to 1024, not '-1'"},
    {"absurdly_many_threads", {"--threads", "1025"}, "--threads must be from 0 (one per core) to 1024, not '1025'"},
    {"threads_with_a_blank", {"--threads", " 2"}, "--threads must be from 0 (one per core) to 1024, not ' 2'"},
};

class CliToleranceSettingsRefused : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(CliToleranceSettingsRefused, NamesTheOptionAndItsText) {
    tarvo::testing::SeparatorGuard restore(".");
    std::vector<std::string> arguments = {"--monte-carlo", "100", "--c-tol", "5", "--l-tol", "5"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    try {
        readtolerancesettings(optionsof(arguments));
        FAIL() << "accepted";
    } catch (const UsageError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliToleranceSettingsRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cli
}  // namespace tarvo
