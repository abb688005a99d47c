#include "cli/tolerance_options.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "text/checked_arithmetic.h"
#include "text/errors.h"
#include "text/number_text.h"

namespace tarvo::cli {
namespace {


// A whole number in decimal digits alone, from `lowest` to `highest`: no sign, blank or
// grouping, so that "1e6" or "10,000" is refused rather than read as 1 or 10.
template <typename Whole>
Whole wholeoption(const char* name, const std::string& text, Whole lowest, Whole highest, const std::string& what) {
    Whole value{};
    const char* end = text.data() + text.size();
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    const auto [stopped, failure] = std::from_chars(text.data(), end, value);
    if (!digits || failure != std::errc{} || stopped != end || value < lowest || value > highest) {
        throw UsageError(std::string(name) + " must be " + what + ", not " + inquotes(text));
    }
    return value;
}

// A tolerance: a number, 0 or more, that fits a double.
double toleranceoption(const char* name, const std::string& text) {
    double tolerance = 0;
    try {
        tolerance = checked::store(parsereal(text));
    } catch (const ConversionError& error) {
        throw UsageError(std::string(name) + ": " + error.message());
    } catch (const ArithmeticError&) {
        throw UsageError(std::string(name) + " " + inquotes(text) + " is too large");
    }
    if (tolerance < 0) throw UsageError(std::string(name) + " must not be negative, not " + inquotes(text));
    return tolerance;
}

double percentoption(const char* name, const std::string& text) {
    const double percent = toleranceoption(name, text);
    if (percent >= 100) throw UsageError(std::string(name) + " must be below 100 %, not " + inquotes(text));
    return percent;
}

}  // namespace

std::optional<ToleranceSettings> readtolerancesettings(const CliOptions& options) {
    if (!options.monteCarloTrialsText) return std::nullopt;
    ToleranceSettings settings;
    settings.trials = wholeoption<std::int64_t>("--monte-carlo", *options.monteCarloTrialsText, 1,
                                                kMaxToleranceTrials,
                                                "a number of trials from 1 to " + std::to_string(kMaxToleranceTrials));
    // parsecommandline makes sure both are given.
    settings.capacitorTolerancePercent = percentoption("--c-tol", options.capacitorTolerancePercentText.value_or(""));
    settings.inductorTolerancePercent = percentoption("--l-tol", options.inductorTolerancePercentText.value_or(""));
    if (options.capacitorTolerancePfText) {
        // Whether it fits the design's capacitors is the analysis's to say (parttolerances).
        settings.capacitorTolerancePf = toleranceoption("--c-tol-pf", *options.capacitorTolerancePfText);
    }
    if (options.distributionText) {
        const auto distribution = distributionfromname(*options.distributionText);
        if (!distribution) {
            throw UsageError("--distribution " + inquotes(*options.distributionText) +
                             " is not a distribution: uniform or gaussian");
        }
        settings.distribution = *distribution;
    }
    settings.seed = kDefaultCliSeed;
    if (options.seedText) {
        constexpr std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
        settings.seed = wholeoption<std::uint64_t>("--seed", *options.seedText, 0, largest,
                                                   "a whole number from 0 to " + std::to_string(largest));
    }
    settings.threads = 0;
    if (options.threadsText) {
        settings.threads = wholeoption<int>("--threads", *options.threadsText, 0, kMaxCliThreads,
                                            "from 0 (one per core) to " + std::to_string(kMaxCliThreads));
    }
    return settings;
}

}  // namespace tarvo::cli
