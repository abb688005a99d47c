#include "analysis/bracketed_search.h"

#include <algorithm>
#include <cmath>

namespace tarvo {
namespace {

constexpr double kGoldenSection = 0.38196601125010515180;  // (3 − √5) / 2
constexpr double kMachineEpsilon = 2.220446049250313e-16;  // 2^-52
// Both searches end by their tolerance long before this; it only guards against a
// function that is not what the caller promised.
constexpr int kMaxIterations = 500;

}  // namespace

// Brent's localmin, written for −function, starting from x = w = v = start.
SearchPoint maximisebracketed(const std::function<double(double)>& function, double low, SearchPoint start,
                              double high, double relativeTolerance, double absoluteTolerance) {
    double a = low;
    double b = high;
    double x = start.x;
    double w = x;
    double v = x;
    double fx = -start.value;
    double fw = fx;
    double fv = fx;
    double d = 0;  // the step just taken
    double e = 0;  // the step before it
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        const double middle = 0.5 * (a + b);
        const double tolerance = relativeTolerance * std::fabs(x) + absoluteTolerance;
        const double twiceTolerance = 2 * tolerance;
        if (std::fabs(x - middle) <= twiceTolerance - 0.5 * (b - a)) break;

        bool golden = true;
        if (std::fabs(e) > tolerance) {  // try the parabola through x, w and v
            double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0) {
                p = -p;
            } else {
                q = -q;
            }
            const double older = e;
            e = d;
            // Accept it only if it falls inside the interval and moves less than half the
            // step before last: otherwise the parabola is not converging.
            if (std::fabs(p) < std::fabs(0.5 * q * older) && p > q * (a - x) && p < q * (b - x)) {
                d = p / q;
                const double u = x + d;
                if (u - a < twiceTolerance || b - u < twiceTolerance) d = x < middle ? tolerance : -tolerance;
                golden = false;
            }
        }
        if (golden) {  // into the larger part of the interval
            e = x < middle ? b - x : a - x;
            d = kGoldenSection * e;
        }
        double u = std::fabs(d) >= tolerance ? x + d : x + (d > 0 ? tolerance : -tolerance);
        u = std::clamp(u, low, high);
        const double fu = -function(u);
        if (fu <= fx) {
            if (u < x) {
                b = x;
            } else {
                a = x;
            }
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            if (u < x) {
                a = u;
            } else {
                b = u;
            }
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    return {x, -fx};
}

// Brent's zero. b is the best point so far, a the one before, and c the point whose
// value has the other sign, so that the zero lies between b and c.
double findrootbracketed(const std::function<double(double)>& function, SearchPoint first, SearchPoint second,
                         double relativeTolerance, double absoluteTolerance) {
    double a = first.x;
    double fa = first.value;
    double b = second.x;
    double fb = second.value;
    if (fa == 0) return a;
    if (fb == 0) return b;
    double c = a;
    double fc = fa;
    double d = b - a;
    double e = d;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        if ((fb > 0) == (fc > 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tolerance = 2 * kMachineEpsilon * std::fabs(b) + relativeTolerance * std::fabs(b) +
                                 absoluteTolerance;
        const double middle = 0.5 * (c - b);
        if (std::fabs(middle) <= tolerance || fb == 0) return b;

        if (std::fabs(e) < tolerance || std::fabs(fa) <= std::fabs(fb)) {
            d = e = middle;  // bisection
        } else {
            double s = fb / fa;
            double p;
            double q;
            if (a == c) {  // secant
                p = 2 * middle * s;
                q = 1 - s;
            } else {  // inverse quadratic interpolation
                q = fa / fc;
                const double r = fb / fc;
                p = s * (2 * middle * q * (q - r) - (b - a) * (r - 1));
                q = (q - 1) * (r - 1) * (s - 1);
            }
            if (p > 0) {
                q = -q;
            } else {
                p = -p;
            }
            s = e;
            e = d;
            if (2 * p < 3 * middle * q - std::fabs(tolerance * q) && p < std::fabs(0.5 * s * q)) {
                d = p / q;
            } else {
                d = e = middle;
            }
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tolerance ? d : (middle > 0 ? tolerance : -tolerance);
        fb = function(b);
    }
    return b;
}

}  // namespace tarvo
