#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace tarvo::cli {

// A line on a terminal that tells how far a long run has got, so that a user waiting
// on a million trials sees it move. A run that ends within its quiet time shows nothing,
// so a short run leaves standard error as it was.
class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    // `what` names the work: "Tolerance analysis of 10000 trials". The line stays quiet
    // until `quiet` has passed since `start`, and is redrawn at most every `interval`.
    ProgressLine(std::ostream& terminal, std::string what, Clock::time_point start,
                 std::chrono::milliseconds quiet, std::chrono::milliseconds interval);

    // Draws "\r<what>: <p> %", p the whole percent of done out of total rounded down,
    // when the quiet time and the interval since the last drawing have passed; blanks
    // cover what is left of a longer line drawn before.
    void update(std::int64_t done, std::int64_t total, Clock::time_point now);

    // Blanks the line and returns to its start, so that what follows writes over it;
    // nothing when it was never drawn.
    void clear();

private:
    std::ostream& terminal_;
    std::string what_;
    Clock::time_point start_;
    std::chrono::milliseconds quiet_;
    std::chrono::milliseconds interval_;
    std::optional<Clock::time_point> drawnAt_;
    std::size_t drawnLength_ = 0;
};

}  // namespace tarvo::cli
