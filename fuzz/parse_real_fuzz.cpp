// parsereal against a reference grammar written from the reading rules and against the
// C library's correctly rounded strtold for the value.
//
// Input: one separator byte (see FuzzInput), then the text.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "support/extended_reference.h"
#include "support/finding.h"
#include "support/fuzz_input.h"
#include "support/reader_outcome.h"
#include "text/decimal_separator.h"
#include "text/number_text.h"

namespace tarvo::fuzz {
namespace {

// A text that the grammar accepts: sign, every mantissa digit (integer and fraction,
// in order), how many of them are fraction digits, and the exponent as read.
struct RealSyntax {
    bool negative = false;
    std::string mantissadigits;
    long long fractiondigits = 0;
    long long exponent = 0;
};

bool isdecimaldigit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks (code 32), a sign, digits, the separator and digits (at least one digit or the
// separator), "E" or "e" with an optional sign and digits taken while the exponent read
// so far is below 500, blanks, the end.
std::optional<RealSyntax> referencesyntax(const std::string& text, const std::string& separator) {
    RealSyntax syntax;
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        syntax.negative = text[at++] == '-';
    bool number = false;
    while (at < text.size() && isdecimaldigit(text[at])) {
        syntax.mantissadigits += text[at++];
        number = true;
    }
    if (text.substr(at, separator.size()) == separator) {
        at += separator.size();
        number = true;
        while (at < text.size() && isdecimaldigit(text[at])) {
            syntax.mantissadigits += text[at++];
            ++syntax.fractiondigits;
        }
    }
    if (!number) return std::nullopt;
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
        ++at;
        bool negativeexponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            negativeexponent = text[at++] == '-';
        long long magnitude = 0;
        while (at < text.size() && isdecimaldigit(text[at]) && magnitude < 500) {
            magnitude = magnitude * 10 + (text[at++] - '0');
        }
        syntax.exponent = negativeexponent ? -magnitude : magnitude;
    }
    while (at < text.size() && text[at] == ' ') ++at;
    if (at != text.size()) return std::nullopt;
    return syntax;
}

enum class Range { inside, beyond, boundary };

// Whether 0.digits × 10^decade (digits significant, no leading zero) lies beyond the
// extended range. Decided by the decade, and near the largest extended value by the
// leading digits; within a relative 10^-12 of it either outcome is accepted, since the
// program's mantissa and scaling carry rounding errors of that order at most.
Range rangeof(const std::string& digits, long long decade) {
    if (digits.empty() || decade < 4933) return Range::inside;
    if (decade > 4933) return Range::beyond;
    const long double leading = correctlyrounded(
        digits.substr(0, 30), 1 - static_cast<long long>(std::min<std::size_t>(digits.size(), 30)));
    const long double largest = LDBL_MAX / 1e4932L;  // 1.18973149535723176502...
    if (leading > largest * (1 + 1e-12L)) return Range::beyond;
    if (leading < largest * (1 - 1e-12L)) return Range::inside;
    return Range::boundary;
}

void checkreader(const std::string& text, const std::string& separator) {
    const std::string message = "'" + text + "' is not a valid floating point value";
    const std::optional<long double> read =
        readorreject([](const std::string& t) { return parsereal(t); }, text, message);
    const std::optional<RealSyntax> syntax = referencesyntax(text, separator);
    if (!syntax) {
        if (read) finding("parsereal accepted " + quoted(text) + ", which the grammar rejects");
        return;
    }

    const std::size_t firstsignificant = syntax->mantissadigits.find_first_not_of('0');
    const std::string significant = firstsignificant == std::string::npos
                                        ? ""
                                        : syntax->mantissadigits.substr(firstsignificant);
    const long long scale = syntax->exponent - syntax->fractiondigits;
    const auto count = static_cast<long long>(significant.size());

    // The mantissa (every digit as a whole number) must fit the extended range, and so
    // must the scaled value.
    const Range mantissarange = rangeof(significant, count);
    const Range valuerange = rangeof(significant, count + scale);
    if (mantissarange == Range::beyond || valuerange == Range::beyond) {
        if (read) finding("parsereal accepted " + quoted(text) + ", beyond the extended range");
        return;
    }
    if (mantissarange == Range::boundary || valuerange == Range::boundary) return;
    if (!read) finding("parsereal rejected " + quoted(text) + ", which the grammar accepts");

    if (std::signbit(*read) != syntax->negative)
        finding("parsereal(" + quoted(text) + ") has the wrong sign");
    const long double magnitude = correctlyrounded(significant, scale);
    const long double expected = syntax->negative ? -magnitude : magnitude;
    // Up to 19 significant digits the mantissa is exact, and 10^k for |k| <= 27 is exact,
    // so the value is one correctly rounded operation and must equal strtold's. Past that
    // each further digit and each rounded power may add a rounding of 2^-64 relative.
    if (count <= 19 && scale >= -27 && scale <= 27) {
        if (*read != expected) {
            char report[160];
            std::snprintf(report, sizeof report, " gave %.21Lg, correctly rounded %.21Lg", *read,
                          expected);
            finding("parsereal(" + quoted(text) + ")" + report);
        }
        return;
    }
    const long double tolerance =
        std::fabs(expected) * static_cast<long double>(count + 8) * 0x1p-63L + LDBL_TRUE_MIN;
    if (!(std::fabs(*read - expected) <= tolerance)) {
        char report[160];
        std::snprintf(report, sizeof report, " gave %.21Lg, expected about %.21Lg", *read,
                      expected);
        finding("parsereal(" + quoted(text) + ")" + report);
    }
}

}  // namespace
}  // namespace tarvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo::fuzz;
    FuzzInput input(data, size);
    const std::string separator = input.takeseparator();
    tarvo::setdecimalseparator(separator);
    checkreader(input.takerest(), separator);
    return 0;
}
