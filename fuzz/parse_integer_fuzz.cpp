// parseinteger against a reference reader built on std::from_chars, and the properties
// that tie it to formatinteger and parsereal.
//
// Input: one separator byte (see FuzzInput), then the text. The first four bytes of the
// text, read as a 32-bit number, also drive the formatinteger round trip.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "support/finding.h"
#include "support/fuzz_input.h"
#include "support/reader_outcome.h"
#include "text/decimal_separator.h"
#include "text/number_text.h"

namespace tarvo::fuzz {
namespace {

bool isdecimaldigit(char c) {
    return c >= '0' && c <= '9';
}

template <typename Number>
std::optional<Number> wholetext(std::string_view text, int base) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// What the whole-number rules accept: blanks (code 32), then "$" and hexadecimal digits
// that fit 32 bits unsigned (leading zeros free, read back as signed), or an optional
// sign and decimal digits within the 32-bit signed range, up to the end of the text.
// from_chars takes no "+", no blank, no "0x" and reports a value out of range.
std::optional<std::int32_t> referenceinteger(std::string_view text, bool& decimalform) {
    const std::size_t start = text.find_first_not_of(' ');
    const std::string_view rest = start == std::string_view::npos ? "" : text.substr(start);
    decimalform = rest.empty() || rest.front() != '$';
    if (!decimalform) {
        const auto bits = wholetext<std::uint32_t>(rest.substr(1), 16);
        if (!bits) return std::nullopt;
        return static_cast<std::int32_t>(*bits);
    }
    if (!rest.empty() && rest.front() == '+') {
        // from_chars would take a "-" after the "+".
        if (rest.size() < 2 || !isdecimaldigit(rest[1])) return std::nullopt;
        return wholetext<std::int32_t>(rest.substr(1), 10);
    }
    return wholetext<std::int32_t>(rest, 10);
}

std::string integermessage(const std::string& text) {
    return "'" + text + "' is not a valid integer value";
}

void checkreader(const std::string& text) {
    bool decimalform = false;
    const std::optional<std::int32_t> expected = referenceinteger(text, decimalform);
    const std::optional<std::int32_t> read = readorreject(
        [](const std::string& t) { return parseinteger(t); }, text, integermessage(text));
    if (expected != read) {
        finding("parseinteger(" + quoted(text) + ") gave " +
                (read ? std::to_string(*read) : "a conversion error") + ", expected " +
                (expected ? std::to_string(*expected) : "a conversion error"));
    }
    if (!read || !decimalform) return;

    // A whole number in decimal form is also a real number of the same value, whatever
    // the separator.
    const auto real = readorreject([](const std::string& t) { return parsereal(t); }, text,
                                   "'" + text + "' is not a valid floating point value");
    if (!real || *real != static_cast<long double>(*read)) {
        finding("parsereal(" + quoted(text) + ") does not give the whole number " +
                std::to_string(*read));
    }
}

// formatinteger writes "-" only for a negative number, no "+", no leading zero and no
// grouping, and parseinteger reads the text back to the number.
void checkroundtrip(std::int32_t number) {
    const std::string text = writeornothing([&] { return formatinteger(number); },
                                            "formatinteger(" + std::to_string(number) + ")");
    const std::string_view digits = std::string_view(text).substr(number < 0 ? 1 : 0);
    const bool wellformed = (number >= 0 || text.front() == '-') && !digits.empty() &&
                            digits.find_first_not_of("0123456789") == std::string_view::npos &&
                            (digits.front() != '0' || digits.size() == 1);
    if (!wellformed) finding("formatinteger(" + std::to_string(number) + ") wrote " + quoted(text));
    const auto read = readorreject([](const std::string& t) { return parseinteger(t); }, text,
                                   integermessage(text));
    if (read != number) {
        finding("parseinteger(formatinteger(" + std::to_string(number) + ")) gave " +
                (read ? std::to_string(*read) : "a conversion error"));
    }
}

}  // namespace
}  // namespace tarvo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo::fuzz;
    FuzzInput input(data, size);
    tarvo::setdecimalseparator(input.takeseparator());
    const std::string text = input.takerest();
    checkreader(text);

    std::uint32_t bits = 0;
    std::memcpy(&bits, text.data(), std::min<std::size_t>(sizeof bits, text.size()));
    checkroundtrip(static_cast<std::int32_t>(bits));
    return 0;
}
