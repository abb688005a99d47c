#pragma once

#include <string>

#include "decimal_rounding.h"

// The texts the writers must produce for an already rounded decimal value, written
// out from the layout rules of the general and the fixed format.
namespace tarvo::fuzz {

// General format: "0" for zero; fixed notation for -3 <= q <= precision, with the
// separator only before remaining digits; otherwise one digit, the rest after the
// separator, then "E" and q - 1 without "+" or leading zeros.
std::string referencegeneraltext(const Decimal& decimal, int precision,
                                 const std::string& separator);

// Fixed format: the general format when q > precision; otherwise the sign, the integer
// part ("0" when q <= 0, else q digits padded with zeros) and, for decimals > 0, the
// separator and exactly `decimals` digits.
std::string referencefixedtext(const Decimal& decimal, int precision, int decimals,
                               const std::string& separator);

}  // namespace tarvo::fuzz
