#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// How a fuzz target reports a broken property: the message goes to stderr and the
// process aborts, so that libFuzzer records the input as a crash and stops.
namespace tarvo::fuzz {

[[noreturn]] inline void finding(const std::string& what) {
    std::fprintf(stderr, "\nFINDING: %s\n", what.c_str());
    std::abort();
}

// text in double quotes with every byte outside printable ASCII written as \xHH, so a
// report shows blanks, tabs and stray bytes exactly.
inline std::string quoted(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string result = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            result += c;
        } else {
            result += "\\x";
            result += kHex[byte >> 4];
            result += kHex[byte & 0xF];
        }
    }
    return result + "\"";
}

}  // namespace tarvo::fuzz
