#pragma once

#include <string>

// Numbers for other programs and for notes that must not change with the user's decimal
// separator: always ".", the C locale's forms, unlike number_text.h.
namespace tarvo {

// The shortest text that reads back as the same double, with "." whatever the user's
// decimal separator, in exponent form where that is shorter ("1e-05"): numbers for other
// programs, which read the C locale's form. "inf", "-inf" and "nan" for those values.
std::string plainnumber(double value);

// At most `digits` significant digits (1 to 17), "." whatever the user's decimal separator,
// as printf's %.<digits>g writes them in the C locale: no trailing zeros, exponent form
// below 1e-4 or from 10^digits ("1.235e+04" at 4 digits).
std::string plainsignificant(double value, int digits);

}  // namespace tarvo
