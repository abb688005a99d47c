#pragma once

#include <limits>

// Extended-precision arithmetic with the program's error rules.
//
// Every operation takes and returns x86-64 extended reals (long double, 64-bit
// mantissa, round to nearest, ties to even) and checks its operands and result
// explicitly, so the outcome does not depend on floating-point status flags or on how
// the compiler orders operations:
//   - a nonzero number divided by zero, the logarithm of zero:
//       ArithmeticError "Floating point division by zero"
//   - zero divided by zero, the square root or logarithm of a negative number,
//     infinity minus infinity, zero times infinity:
//       ArithmeticError "Invalid floating point operation"
//   - a finite computation whose result leaves the extended range, and storing into a
//     64-bit real a value beyond its range:
//       ArithmeticError "Floating point overflow"
// Underflow and loss of precision are silent. A failing operation returns nothing, so
// the variable that was to receive the result keeps its former value.
namespace tarvo::checked {

using extended = long double;
static_assert(std::numeric_limits<extended>::digits == 64,
              "Tarvo needs the x86-64 80-bit extended type for long double");
static_assert(std::numeric_limits<double>::digits == 53);

extended add(extended a, extended b);
extended subtract(extended a, extended b);
extended multiply(extended a, extended b);
extended divide(extended dividend, extended divisor);
extended squareroot(extended x);
extended naturallog(extended x);
extended exponential(extended x);
// Arguments of magnitude 2^63 or more give 0, as the extended sine instruction does.
extended sine(extended x);

// Rounds an extended value to a 64-bit real (to nearest, ties to even).
double store(extended value);

}  // namespace tarvo::checked
