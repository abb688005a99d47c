// The progress line of a long tolerance analysis: quiet at first, redrawn a few times a
// second, covering what a longer line left, and gone at the end.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "cli/progress_line.h"

namespace tarvo::cli {
namespace {

using namespace std::chrono_literals;

struct Update {
    std::chrono::milliseconds at;  // since the start
    std::int64_t done;
    std::int64_t total;
};

struct ProgressRow {
    const char* name;
    std::vector<Update> updates;
    const char* shown;       // on the terminal after the updates
    const char* afterClear;  // and after clear()
};

// "Work" for short; quiet for 1 s, redrawn at most every 250 ms.
const ProgressRow kRows[] = {
    {"quiet_run_shows_nothing_and_clears_nothing", {{0ms, 0, 10}, {999ms, 9, 10}}, "", ""},
    {"first_drawing_after_the_quiet_time", {{500ms, 1, 10}, {1000ms, 5, 10}}, "\rWork: 50 %", "\rWork: 50 %\r          \r"},
    {"percent_rounded_down", {{1500ms, 1999, 2000}}, "\rWork: 99 %", "\rWork: 99 %\r          \r"},
    {"redrawn_only_after_the_interval",
     {{1000ms, 1, 100}, {1100ms, 2, 100}, {1249ms, 3, 100}, {1250ms, 4, 100}},
     "\rWork: 1 %\rWork: 4 %", "\rWork: 1 %\rWork: 4 %\r         \r"},
    {"longer_line_covered_by_blanks", {{1000ms, 10, 100}, {2000ms, 100, 100}, {3000ms, 5, 100}},
     "\rWork: 10 %\rWork: 100 %\rWork: 5 %  ", "\rWork: 10 %\rWork: 100 %\rWork: 5 %  \r           \r"},
    {"nothing_to_show_of_no_work", {{2000ms, 0, 0}}, "", ""},
};

class CliProgressLine : public ::testing::TestWithParam<ProgressRow> {};

TEST_P(CliProgressLine, DrawsAfterTheQuietTimeAndClears) {
    std::ostringstream terminal;
    const ProgressLine::Clock::time_point start{};
    ProgressLine line(terminal, "Work", start, 1000ms, 250ms);
    for (const Update& update : GetParam().updates) line.update(update.done, update.total, start + update.at);
    EXPECT_EQ(terminal.str(), GetParam().shown);
    line.clear();
    EXPECT_EQ(terminal.str(), GetParam().afterClear);
}

INSTANTIATE_TEST_SUITE_P(Table, CliProgressLine, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo::cli
