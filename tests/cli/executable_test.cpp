// The built tarvo-cli program run as a separate process, as a script would run it:
// exit status, standard output and standard error, and the file it saves.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/cli_run.h"
#include "support/temporary_folder.h"

extern char** environ;

namespace {

using tarvo::testing::CliOutcome;

// Runs the program with arguments, its output going to files in folder.
CliOutcome runprogram(const std::vector<std::string>& arguments, const tarvo::testing::TemporaryFolder& folder) {
    const std::string outPath = folder.file("stdout.txt");
    const std::string errPath = folder.file("stderr.txt");
    std::vector<std::string> words = {TARVO_CLI_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + words[0]);
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);
    const int status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    return {status, tarvo::testing::readbytes(outPath), tarvo::testing::readbytes(errPath)};
}

class CliProgram : public ::testing::Test {
protected:
    tarvo::testing::TemporaryFolder folder;
};

TEST_F(CliProgram, TypicalRunGivesTheDocumentedListing) {
    const CliOutcome outcome = runprogram({"--json"}, folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const auto report = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(report["Edit3"], "1.134718");
    EXPECT_EQ(report["Memo1"].front(), "1               1.146813");
    EXPECT_EQ(report["Memo1"].back(), "5               1.146813");
    EXPECT_EQ(report["Memo2"], nlohmann::json::parse(R"(["R Load = 50.00",
        "1      cap       par     414.22", "2      ind       ser     1238.18",
        "3      cap       par     713.36", "4      ind       ser     1238.18",
        "5      cap       par     414.22", "R Source = 50.00"])"));
}

TEST_F(CliProgram, SavesTheDocumentedFileByteForByte) {
    const std::string path = folder.file("lp4.cir");
    const CliOutcome outcome = runprogram({"--n", "4", "--ripple", "0.5", "--save", path}, folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(tarvo::testing::readbytes(path),
              "5\r\n250\r\n25.2009056071034\r\n50\r\n0\r\n0.01\r\n30\r\n1\r\n10\r\n60\r\n10\r\n"
              "cap\r\npar\r\n581.174742471189\r\nind\r\nser\r\n1037.36780446593\r\n"
              "cap\r\npar\r\n823.278195346702\r\nind\r\nser\r\n732.306491312452\r\nrlb\r\n");
}

struct StatusRow {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* errorStart;  // the beginning of standard error
};

const StatusRow kStatuses[] = {
    {"negative_ripple_value", {"--ripple", "-1", "--table-only"}, 0, ""},
    {"mask_failed_and_required", {"--n", "3", "--stop-db", "40", "--require-pass"}, 3, ""},
    {"unknown_option_near_a_known_one", {"--lood", "75"}, 2,
     "tarvo-cli: unknown option '--lood'; did you mean --load?\nTry 'tarvo-cli --help' for more information.\n"},
    {"failed_step", {"--n", "abc", "--json"}, 1, "'abc' is not a valid integer value.\n"},
    {"bad_q_with_save", {"--q", "abc", "--save", "lp.cir"}, 1, "'abc' is not a valid floating point value.\n"},
    {"unknown_option", {"--bogus"}, 2, "tarvo-cli: unknown option '--bogus'\nTry 'tarvo-cli --help' for more information.\n"},
    {"missing_value", {"--save"}, 2, "tarvo-cli: option '--save' needs a value\nTry 'tarvo-cli --help' for more information.\n"},
    {"sweep_option_alone", {"--points", "11"}, 2,
     "tarvo-cli: --fstart, --fstop, --points and --log need --response, --spice or --touchstone\nTry 'tarvo-cli --help' for more information.\n"},
    {"sweep_refused", {"--points", "1", "--response", "lp.cir"}, 1, "The sweep needs from 2 to 1000000 points.\n"},
    {"mask_figure_refused", {"--stop-db", "-1", "--save", "lp.cir"}, 2,
     "tarvo-cli: --stop-db must not be negative, not '-1'\nTry 'tarvo-cli --help' for more information.\n"},
    {"edge_refused_after_the_design", {"--pass-mhz", "25", "--save", "lp.cir"}, 2,
     "tarvo-cli: --pass-mhz '25' must be below the default stopband edge of a low pass, 20 MHz"},
    {"series_refused", {"--l-series", "E7", "--save", "lp.cir"}, 2, "tarvo-cli: --l-series 'E7' is not a series"},
    // The tolerance analysis: refused before any step writes a file.
    {"tolerance_analysis_without_a_design",
     {"--monte-carlo", "10", "--c-tol", "5", "--l-tol", "5", "--table-only", "--trials-csv", "lp.cir"}, 2,
     "tarvo-cli: --monte-carlo needs a design, not --table-only\nTry 'tarvo-cli --help' for more information.\n"},
    {"tolerance_setting_without_the_analysis", {"--threads", "2", "--save", "lp.cir"}, 2,
     "tarvo-cli: --threads needs --monte-carlo\nTry 'tarvo-cli --help' for more information.\n"},
    {"trials_refused", {"--monte-carlo", "10000001", "--c-tol", "5", "--l-tol", "5", "--save", "lp.cir"}, 2,
     "tarvo-cli: --monte-carlo must be a number of trials from 1 to 10000000, not '10000001'\nTry 'tarvo-cli --help' for more information.\n"},
    {"tolerance_refused", {"--monte-carlo", "10", "--c-tol", "5", "--l-tol", "-2", "--trials-csv", "lp.cir"}, 2,
     "tarvo-cli: --l-tol must not be negative, not '-2'\nTry 'tarvo-cli --help' for more information.\n"},
    {"seed_refused", {"--monte-carlo", "10", "--c-tol", "5", "--l-tol", "5", "--seed", "-1", "--save", "lp.cir"}, 2,
     "tarvo-cli: --seed must be a whole number from 0 to 18446744073709551615, not '-1'\nTry 'tarvo-cli --help' for more information.\n"},
    {"tolerance_analysis_of_no_elements",
     {"--n", "0", "--ripple", "0", "--monte-carlo", "10", "--c-tol", "5", "--l-tol", "5", "--trials-csv", "lp.cir"}, 1,
     "The design has no elements to analyse.\n"},
};

class CliProgramStatus : public ::testing::TestWithParam<StatusRow> {
protected:
    tarvo::testing::TemporaryFolder folder;
};

TEST_P(CliProgramStatus, ExitsWithTheStatusAndMessage) {
    const StatusRow& row = GetParam();
    std::vector<std::string> arguments = row.arguments;
    for (auto& argument : arguments) {
        if (argument == "lp.cir") argument = folder.file("lp.cir");
    }
    const CliOutcome outcome = runprogram(arguments, folder);
    EXPECT_EQ(outcome.status, row.status);
    EXPECT_EQ(outcome.err.substr(0, std::string(row.errorStart).size()), row.errorStart);
    if (std::string(row.errorStart).empty()) {
        EXPECT_EQ(outcome.err, "");
    }
    if (row.status == 2) {
        EXPECT_EQ(outcome.out, "");
    }
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"stdout.txt", "stderr.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Table, CliProgramStatus, ::testing::ValuesIn(kStatuses),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> splitted(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (auto end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A passband edge at the 3 dB cutoff (9.97 MHz with Q 250) leaves some trials without a
// 3 dB crossing between the edges: their cutoff field is empty. Standard error is no
// terminal, so it stays empty.
TEST_F(CliProgram, WritesEveryTrialAsCsvAndReplacesAnOldFileWhole) {
    const std::string path = folder.file("trials.csv");
    const std::vector<std::string> analysis = {"--pass-mhz", "10", "--stop-mhz", "20", "--c-tol", "5",
                                               "--l-tol", "5", "--trials-csv", path};
    std::vector<std::string> arguments = analysis;
    arguments.insert(arguments.end(), {"--monte-carlo", "200", "--json"});
    const CliOutcome outcome = runprogram(arguments, folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const auto montecarlo = nlohmann::json::parse(outcome.out)["montecarlo"];

    const std::vector<std::string> lines = splitted(tarvo::testing::readbytes(path), '\n');
    ASSERT_EQ(lines.size(), 202u);  // the header, 200 trials and the empty text after the last "\n"
    EXPECT_EQ(lines.front(),
              "trial,C1,L2,C3,L4,C5,passband_loss_db,cutoff_3db_mhz,stopband_attenuation_db,return_loss_min_db,pass");
    EXPECT_EQ(lines.back(), "");
    int passed = 0, withoutCutoff = 0;
    for (std::size_t row = 1; row <= 200; ++row) {
        const std::vector<std::string> fields = splitted(lines[row], ',');
        ASSERT_EQ(fields.size(), 11u) << lines[row];
        EXPECT_EQ(fields[0], std::to_string(row));
        ASSERT_TRUE(fields[10] == "1" || fields[10] == "0") << lines[row];
        passed += fields[10] == "1";
        withoutCutoff += fields[7].empty();
    }
    EXPECT_EQ(passed, montecarlo["yield"].get<double>() * 200);
    EXPECT_GT(withoutCutoff, 0);
    EXPECT_LT(withoutCutoff, 200);

    arguments = analysis;
    arguments.insert(arguments.end(), {"--monte-carlo", "3"});
    const CliOutcome again = runprogram(arguments, folder);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");
    EXPECT_NE(again.out.find("\nTrials " + path + "\n"), std::string::npos) << again.out;
    EXPECT_EQ(splitted(tarvo::testing::readbytes(path), '\n').size(), 5u);
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"stdout.txt", "stderr.txt", "trials.csv"}));
}

}  // namespace
