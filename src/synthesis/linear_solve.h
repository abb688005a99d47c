#pragma once

#include <optional>
#include <vector>

namespace tarvo {

// x with a·x = b for a square a (by rows), by Gaussian elimination with partial pivoting
// and back substitution, in extended precision throughout. Nothing when a is singular to
// working precision: a pivot of 0 or one that is not finite, or an x that is not finite.
// The Newton steps of the all-pole ladder and of the analysis's solver both take theirs
// from here, so both round alike.
std::optional<std::vector<long double>> solvelinear(std::vector<std::vector<long double>> a,
                                                    std::vector<long double> b);

}  // namespace tarvo
