#pragma once

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/cli_program.h"
#include "support/separator_guard.h"

namespace tarvo::testing {

// What a run of tarvo-cli gave back: its exit status and what it wrote to standard
// output and standard error.
struct CliOutcome {
    int status;
    std::string out;
    std::string err;
};

// Runs tarvo-cli in process with `arguments` (those after the program's name). The
// decimal separator is the command line's or the locale's while it runs, and "." again
// afterwards, for the next test.
inline CliOutcome runcli(const std::vector<std::string>& arguments, const cli::ProgressDisplay& progress = {}) {
    SeparatorGuard restore(".");
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::runtarvocli(arguments, out, err, progress);
    return {status, out.str(), err.str()};
}

// The JSON report of a run that must succeed, with its keys in the order written:
// `arguments` and --json. A run that fails fails the test, with what it wrote to
// standard error.
inline nlohmann::ordered_json clireport(std::vector<std::string> arguments) {
    arguments.push_back("--json");
    const CliOutcome outcome = runcli(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    return nlohmann::ordered_json::parse(outcome.out);
}

// A command line tarvo-cli refuses, as a row of a table: its name, its arguments and what
// the usage message starts with after "tarvo-cli: ".
struct UsageErrorRow {
    const char* name;
    std::vector<std::string> arguments;
    const char* message;
};

inline void PrintTo(const UsageErrorRow& row, std::ostream* out) { *out << row.name; }

// Expects the run to have been refused as a usage error with `message`: exit status 2, on
// standard error the line that starts with the message and the line that points to the
// help, and nothing on standard output.
inline void expectusageerror(const CliOutcome& outcome, const char* message) {
    EXPECT_EQ(outcome.status, 2);
    EXPECT_THAT(outcome.err, ::testing::StartsWith(std::string("tarvo-cli: ") + message)) << outcome.err;
    EXPECT_THAT(outcome.err, ::testing::EndsWith("\nTry 'tarvo-cli --help' for more information.\n")) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 2) << outcome.err;
    EXPECT_EQ(outcome.out, "");
}

// The keys of a JSON object in the order written.
inline std::vector<std::string> keysof(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

// `arguments` followed by `more`.
inline std::vector<std::string> with(std::vector<std::string> arguments, const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

}  // namespace tarvo::testing
