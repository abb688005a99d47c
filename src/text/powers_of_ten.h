#pragma once

// Scaling by powers of ten in extended precision, shared by the reader and the writers.
namespace tarvo {

// value × 10^exponent for exponent > 0, value / 10^-exponent for exponent < 0.
// Powers up to 10^27 are exact in extended, so for |exponent| <= 27 this is one
// correctly rounded multiplication or division. Beyond that the power is formed in
// quadruple precision and rounded once to extended. Overflow gives infinity and
// underflow zero or a subnormal: the callers decide what these mean.
long double scalebypoweroften(long double value, int exponent);

}  // namespace tarvo
