#include "synthesis/linear_solve.h"

#include <cmath>
#include <utility>

namespace tarvo {

std::optional<std::vector<long double>> solvelinear(std::vector<std::vector<long double>> a,
                                                    std::vector<long double> b) {
    const std::size_t n = b.size();
    for (std::size_t column = 0; column < n; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < n; ++row) {
            if (std::fabs(a[row][column]) > std::fabs(a[pivot][column])) pivot = row;
        }
        if (!(std::fabs(a[pivot][column]) > 0) || !std::isfinite(a[pivot][column])) return std::nullopt;
        std::swap(a[pivot], a[column]);
        std::swap(b[pivot], b[column]);
        for (std::size_t row = column + 1; row < n; ++row) {
            const long double factor = a[row][column] / a[column][column];
            for (std::size_t k = column; k < n; ++k) a[row][k] -= factor * a[column][k];
            b[row] -= factor * b[column];
        }
    }
    std::vector<long double> x(n);
    for (std::size_t row = n; row-- > 0;) {
        long double sum = b[row];
        for (std::size_t k = row + 1; k < n; ++k) sum -= a[row][k] * x[k];
        x[row] = sum / a[row][row];
    }
    for (long double value : x) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return x;
}

}  // namespace tarvo
