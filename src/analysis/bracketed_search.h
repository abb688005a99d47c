#pragma once

#include <functional>

namespace tarvo {

// One point of a function of one variable.
struct SearchPoint {
    double x;
    double value;
};

// A local maximum of `function` in [low, high], by Brent's method (R. P. Brent, Algorithms
// for Minimization without Derivatives, 1973, ch. 5): parabolic interpolation through the
// three best points, with golden-section steps where the parabola cannot be trusted. The
// search starts from `start` (low ≤ start.x ≤ high, its value already known) and only
// ever moves to a higher value, so the result is never below `start`; when the interval
// holds a single maximum, it is found to within relativeTolerance·|x| + absoluteTolerance
// in x. A maximum at an end of the interval is approached to that tolerance.
SearchPoint maximisebracketed(const std::function<double(double)>& function, double low, SearchPoint start,
                              double high, double relativeTolerance, double absoluteTolerance);

// A zero of `function` between a.x and b.x, whose values have opposite signs (or one is
// 0), by Brent's method (the same book, ch. 4): inverse quadratic interpolation and secant
// steps, falling back to bisection, so that the bracket shrinks at least as fast as by
// bisection. The result is within 2·2^-52·|x| + relativeTolerance·|x| + absoluteTolerance of a
// sign change.
double findrootbracketed(const std::function<double(double)>& function, SearchPoint a, SearchPoint b,
                         double relativeTolerance, double absoluteTolerance);

}  // namespace tarvo
