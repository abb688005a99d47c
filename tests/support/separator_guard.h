#pragma once

#include <string>

#include "text/decimal_separator.h"

namespace tarvo::testing {

// Sets the decimal separator for one test and restores "." afterwards.
class SeparatorGuard {
public:
    explicit SeparatorGuard(const std::string& separator) { setdecimalseparator(separator); }
    ~SeparatorGuard() { setdecimalseparator("."); }
    SeparatorGuard(const SeparatorGuard&) = delete;
    SeparatorGuard& operator=(const SeparatorGuard&) = delete;
};

// The text with every "." replaced by separator: the tables are written with ".".
inline std::string withseparator(std::string text, const std::string& separator) {
    std::string result;
    for (char c : text) result += (c == '.') ? separator : std::string(1, c);
    return result;
}

}  // namespace tarvo::testing
