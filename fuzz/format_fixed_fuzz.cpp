// formatfixed: no grouping character, exactly the requested decimals in fixed notation,
// no more characters than precision and decimals allow, and the text of the reference
// rounding (see format_general_fuzz.cpp for the oracle) in the fixed layout.
//
// Input: one separator byte, one precision byte (signed, -128..127, so that the clamp to
// 2..18 is crossed both ways), one decimals byte (taken modulo 19: the documented
// 0..18), then a value (see FuzzInput::takevalue).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/decimal_rounding.h"
#include "support/finding.h"
#include "support/fuzz_input.h"
#include "support/reader_outcome.h"
#include "support/reference_text.h"
#include "support/written_text.h"
#include "text/decimal_separator.h"
#include "text/number_text.h"

namespace tarvo::fuzz {
namespace {

// The largest decimal exponent a finite extended value can have in scientific notation
// is 4932 (the largest extended is about 1.19E4932): four digits.
constexpr std::size_t kExponentDigits = 4;

void checkfixed(long double value, int precision, int decimals, const std::string& separator) {
    char call[160];
    std::snprintf(call, sizeof call, "formatfixed(%La (%.25Le), %d, %d)", value, value, precision,
                  decimals);
    const std::string text =
        writeornothing([&] { return formatfixed(value, precision, decimals); }, call);
    if (std::isinf(value) || std::isnan(value)) {
        if (text != (std::isinf(value) ? "INF" : "NAN"))
            finding(std::string(call) + " wrote " + quoted(text));
        return;
    }
    if (!onlynumbercharacters(text, separator)) {
        finding(std::string(call) +
                " wrote a character that is not part of a number: " + quoted(text));
    }

    const int digits = std::clamp(precision, 2, 18);
    const bool scientific = text.find('E') != std::string::npos;
    const std::size_t length = charactercount(text, separator);
    if (!scientific) {
        // Sign, at most `digits` integer digits (a rounded value of q > digits integer
        // digits goes scientific), then the separator and the decimals.
        const std::size_t separatorat = text.find(separator);
        const std::size_t written =
            separatorat == std::string::npos ? 0 : text.size() - separatorat - separator.size();
        if (decimals == 0 ? separatorat != std::string::npos
                          : separatorat == std::string::npos ||
                                written != static_cast<std::size_t>(decimals)) {
            finding(std::string(call) + " wrote " + quoted(text) + ", not exactly " +
                    std::to_string(decimals) + " decimals");
        }
        const std::size_t bound = 1 + static_cast<std::size_t>(digits) +
                                  (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
        if (length > bound)
            finding(std::string(call) + " wrote " + quoted(text) + ", longer than " +
                    std::to_string(bound));
    } else {
        // Sign, `digits` significant digits with the separator, "E" and the exponent.
        const std::size_t bound = 1 + static_cast<std::size_t>(digits) + 1 + 1 + kExponentDigits;
        if (length > bound)
            finding(std::string(call) + " wrote " + quoted(text) + ", longer than " +
                    std::to_string(bound));
    }
    if (significantdigits(text) > static_cast<std::size_t>(digits)) {
        finding(std::string(call) +
                " wrote more significant digits than the precision: " + quoted(text));
    }

    const std::vector<Decimal> roundings = acceptableroundings(value, digits, decimals);
    std::string expected;
    for (const Decimal& rounding : roundings) {
        const std::string reference = referencefixedtext(rounding, digits, decimals, separator);
        if (text == reference) return;
        expected += " " + quoted(reference) + " (" + describe(rounding) + ")";
    }
    finding(std::string(call) + " wrote " + quoted(text) + ", expected" + expected);
}

}  // namespace
}  // namespace tarvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo::fuzz;
    FuzzInput input(data, size);
    const std::string separator = input.takeseparator();
    tarvo::setdecimalseparator(separator);
    const int precision = static_cast<std::int8_t>(input.takebyte());
    const int decimals = input.takebyte() % 19;
    checkfixed(input.takevalue(), precision, decimals, separator);
    return 0;
}
