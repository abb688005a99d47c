#pragma once

#include <string>

// Correctly rounded extended values of decimal numbers, from the C library's strtold
// (exact to the last bit, round to nearest, ties to even), to compare the program's
// reader against.
namespace tarvo::fuzz {

// digits × 10^exponent rounded once to extended; digits is a string of decimal digits
// (empty means zero). Infinity when the value is beyond the extended range.
long double correctlyrounded(const std::string& digits, long long exponent);

// How many steps of one representable extended value apart a and b are (0 when equal,
// counting +0 and -0 as equal); a large number for values of different sign or for
// infinities.
long long extendedstepsapart(long double a, long double b);

}  // namespace tarvo::fuzz
