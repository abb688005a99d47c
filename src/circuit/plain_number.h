#pragma once

#include <string>

namespace tarvo {

// The shortest text that reads back as the same double, with "." whatever the user's
// decimal separator, in exponent form where that is shorter ("1e-05"): numbers for other
// programs, which read the C locale's form. "inf", "-inf" and "nan" for those values.
std::string plainnumber(double value);

}  // namespace tarvo
