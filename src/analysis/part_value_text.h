#pragma once

#include <string>

#include "analysis/ladder.h"

namespace tarvo {

// The unit in which a ladder holds a value: pF for a capacitor, nH for an inductor, ohms
// for a termination.
enum class BaseUnit { Picofarads, Nanohenries, Ohms };

// The unit of a part's listed value: pF for a capacitor, nH for an inductor.
BaseUnit baseunit(PartKind kind);

// A value as a schematic labels it: rounded to `significantDigits` (clamped to 1..17)
// significant digits and written in the unit of its family (pF, nF, µF, mF; nH, µH, mH,
// H; Ω, kΩ, MΩ, GΩ) in which the rounded value reads from 1 up to below 1000, with the
// process-wide decimal separator, no trailing zeros after it, a space and the unit:
// "581.2 pF", "1.037 µH", "1 nF". The unit is chosen after rounding, so that 999.96 pF
// reads "1 nF". A value below 1 keeps the base unit ("0.5 pF"), one of 1000 or more of the
// largest unit stays in it ("1500 H"); below 0.001 of the base unit, or from 10^6 of the
// largest, the number is written as mantissa and exponent ("1.5E-5 pF"). 0 is "0 pF", a
// negative value gets a "-", and a value that is not finite reads "NAN", "INF" or "-INF"
// before the unit.
std::string partvaluetext(double value, BaseUnit base, int significantDigits = 4);

// The designator of an element as the listing numbers it, element 1 next to the load:
// "C" or "L" and the element number ("C1", "L2").
std::string designator(PartKind kind, int element);

}  // namespace tarvo
