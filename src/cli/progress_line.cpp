#include "cli/progress_line.h"

#include <algorithm>
#include <ostream>

namespace tarvo::cli {

ProgressLine::ProgressLine(std::ostream& terminal, std::string what, Clock::time_point start,
                           std::chrono::milliseconds quiet, std::chrono::milliseconds interval)
    : terminal_(terminal), what_(std::move(what)), start_(start), quiet_(quiet), interval_(interval) {}

void ProgressLine::update(std::int64_t done, std::int64_t total, Clock::time_point now) {
    if (now - start_ < quiet_ || (drawnAt_ && now - *drawnAt_ < interval_) || total <= 0) return;
    const std::int64_t percent = done * 100 / total;
    std::string line = what_ + ": " + std::to_string(percent) + " %";
    const std::size_t length = line.size();
    if (length < drawnLength_) line.append(drawnLength_ - length, ' ');
    terminal_ << '\r' << line << std::flush;
    drawnAt_ = now;
    drawnLength_ = std::max(drawnLength_, length);
}

void ProgressLine::clear() {
    if (!drawnAt_) return;
    terminal_ << '\r' << std::string(drawnLength_, ' ') << '\r' << std::flush;
    drawnAt_.reset();
    drawnLength_ = 0;
}

}  // namespace tarvo::cli
