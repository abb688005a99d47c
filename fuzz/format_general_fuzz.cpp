// formatgeneral: its text is the reference rounding to 15 significant digits laid out by
// the general format, and parsereal reads it back to that rounded value.
//
// Input: one separator byte, then a value (see FuzzInput::takevalue).
//
// The oracle for "rounded to 15 significant digits": the writers round half away from
// zero on an 18-digit string that is itself the value scaled in extended precision and
// rounded to a whole number, so they do not always agree with rounding the exact
// decimal expansion: a 64-bit real just below a tie, like the one nearest 2.675, rounds
// down, but one whose exact expansion lies within a quarter unit of the 18th digit of
// a "...499|5" may be written either way. The reference therefore starts from the exact
// expansion (printf), accepts both neighbouring 18-digit strings only where the scaling
// error can reach (see decimal_rounding.cpp), and cuts each by the half-away-from-zero
// rule. Every other value has exactly one accepted text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/decimal_rounding.h"
#include "support/extended_reference.h"
#include "support/finding.h"
#include "support/fuzz_input.h"
#include "support/reader_outcome.h"
#include "support/reference_text.h"
#include "support/written_text.h"
#include "text/decimal_separator.h"
#include "text/number_text.h"

namespace tarvo::fuzz {
namespace {

constexpr int kGeneralPrecision = 15;

std::string show(long double value) {
    char text[96];
    std::snprintf(text, sizeof text, "%La (%.25Le)", value, value);
    return text;
}

// The power of ten by which parsereal scales the mantissa of a general-format text:
// the written exponent less the number of fraction digits.
long long readerscale(const std::string& text, const std::string& separator) {
    const std::size_t exponentat = text.find('E');
    const std::string mantissa = text.substr(0, exponentat);
    const long long exponent =
        exponentat == std::string::npos ? 0 : std::stoll(text.substr(exponentat + 1));
    const std::size_t separatorat = mantissa.find(separator);
    const auto fractiondigits =
        separatorat == std::string::npos
            ? 0
            : static_cast<long long>(mantissa.size() - separatorat - separator.size());
    return exponent - fractiondigits;
}

void checkreadback(long double value, const std::string& text, const Decimal& rounding,
                   const std::string& separator) {
    const auto read = readorreject([](const std::string& t) { return parsereal(t); }, text,
                                   "'" + text + "' is not a valid floating point value");
    if (!read) finding("parsereal rejects formatgeneral(" + show(value) + ") = " + quoted(text));

    const long double magnitude =
        correctlyrounded(rounding.digits, static_cast<long long>(rounding.exponent) -
                                              static_cast<long long>(rounding.digits.size()));
    const long double expected = rounding.negative ? -magnitude : magnitude;
    // The mantissa of at most 15 digits is exact; scaling by 10^k is one correctly
    // rounded operation for |k| <= 27, adds the rounding of the power beyond that and
    // takes a second step past 10^4096.
    const long long scale = readerscale(text, separator);
    const long long allowedsteps = (scale >= -27 && scale <= 27)       ? 0
                                   : (scale >= -4096 && scale <= 4096) ? 1
                                                                       : 2;
    if (extendedstepsapart(*read, expected) > allowedsteps) {
        finding("parsereal(formatgeneral(" + show(value) + ") = " + quoted(text) + ") gave " +
                show(*read) + ", the rounded value is " + show(expected));
    }
}

void checkgeneral(long double value, const std::string& separator) {
    const std::string text =
        writeornothing([&] { return formatgeneral(value); }, "formatgeneral(" + show(value) + ")");
    if (std::isinf(value) || std::isnan(value)) {
        if (text != (std::isinf(value) ? "INF" : "NAN"))
            finding("formatgeneral(" + show(value) + ") wrote " + quoted(text));
        return;
    }
    if (!onlynumbercharacters(text, separator)) {
        finding("formatgeneral(" + show(value) +
                ") wrote a character that is not part of a number: " + quoted(text));
    }
    if (significantdigits(text) > kGeneralPrecision) {
        finding("formatgeneral(" + show(value) +
                ") wrote more than 15 significant digits: " + quoted(text));
    }

    const std::vector<Decimal> roundings =
        acceptableroundings(value, kGeneralPrecision, std::nullopt);
    for (const Decimal& rounding : roundings) {
        if (text == referencegeneraltext(rounding, kGeneralPrecision, separator)) {
            checkreadback(value, text, rounding, separator);
            return;
        }
    }
    std::string expected;
    for (const Decimal& rounding : roundings) {
        expected += " " + quoted(referencegeneraltext(rounding, kGeneralPrecision, separator)) +
                    " (" + describe(rounding) + ")";
    }
    finding("formatgeneral(" + show(value) + ") wrote " + quoted(text) + ", expected" + expected);
}

}  // namespace
}  // namespace tarvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo::fuzz;
    FuzzInput input(data, size);
    const std::string separator = input.takeseparator();
    tarvo::setdecimalseparator(separator);
    checkgeneral(input.takevalue(), separator);
    return 0;
}
