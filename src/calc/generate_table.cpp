#include "calc/generate_table.h"

#include "text/checked_arithmetic.h"
#include "text/number_text.h"

namespace tarvo {
namespace {

using namespace checked;

constexpr extended kPi = 3.1415926535897932385L;
constexpr extended kTenth = 0.1L;
constexpr extended kHalf = 0.5L;
constexpr extended kLn10 = 2.3025850929940456840L;
// ripple / 8.68589 as the program has always computed it (not 20 / ln 10 = 8.6858896).
constexpr extended kPerDbOf868589 = 0.11512924985234673707L;

// The working values of a Chebyshev table. Each is a 64-bit variable: its assignment
// rounds the extended right-hand side, which reads the 64-bit value back.
struct ChebyshevWork {
    double epsilon = 0;         // ripple factor ε
    double x = 0;               // arcosh(1/ε) / N
    double h = 0;               // ripple / 8.68589
    double betaover2n = 0;      // β / (2N)
    double beta = 0;            // ln(coth(ripple / 17.37178))
    double gamma = 0;           // sinh(β / 2N)
    std::array<double, kMaxElements + 1> a{};
    std::array<double, kMaxElements + 1> b{};
};

void butterworth(TDesignState& state) {
    state.fratio = 1;
    const extended twon = 2 * static_cast<extended>(state.nelem);
    for (int k = 1; k <= state.nelem; ++k) {
        const extended angle = divide(multiply(2 * k - 1, kPi), twon);
        state.g[k] = store(multiply(2, sine(angle)));
    }
}

void chebyshev(TDesignState& state, WindowAccess& window) {
    ChebyshevWork w;
    const extended n = state.nelem;

    if (state.ripple > 3) {
        // Above 10·log10(2) ≈ 3.0103 dB, 1/ε² − 1 below would be negative.
        window.setfieldtext(Field::Edit2, "3.000");
        state.ripple = 3;
    }

    w.epsilon = store(squareroot(subtract(exponential(multiply(multiply(kLn10, kTenth), state.ripple)), 1)));

    // arcosh(1/ε) / N: the logarithm first, then the reciprocal of N by its own division,
    // so N = 0 fails here with ε already stored.
    {
        const extended inverse = divide(1, w.epsilon);
        const extended root = squareroot(subtract(divide(1, multiply(w.epsilon, w.epsilon)), 1));
        const extended arcosh = naturallog(add(inverse, root));
        w.x = store(multiply(arcosh, divide(1, n)));
    }

    {
        const extended ex = exponential(w.x);  // stays extended
        state.fratio = store(multiply(add(ex, divide(1, ex)), kHalf));  // cosh(x)
    }

    w.h = store(multiply(state.ripple, kPerDbOf868589));

    {
        const extended eh = exponential(w.h);
        const extended cothlog = naturallog(divide(add(eh, 1), subtract(eh, 1)));
        w.betaover2n = store(multiply(cothlog, divide(1, multiply(2, n))));
        w.beta = store(multiply(multiply(2, n), w.betaover2n));
    }

    {
        const extended e = exponential(w.betaover2n);
        w.gamma = store(multiply(subtract(e, divide(1, e)), kHalf));  // sinh(β/2N)
    }

    for (int k = 1; k <= state.nelem; ++k) {
        w.a[k] = store(sine(divide(multiply(2 * k - 1, kPi), multiply(2, n))));
        const extended s = sine(divide(multiply(k, kPi), n));
        w.b[k] = store(add(multiply(w.gamma, w.gamma), multiply(s, s)));
        state.g[1] = store(divide(multiply(2, w.a[1]), w.gamma));
        if (k > 1) {
            const extended numerator = multiply(multiply(4, w.a[k - 1]), w.a[k]);
            state.g[k] = store(divide(numerator, multiply(w.b[k - 1], state.g[k - 1])));
        }
    }

    if (state.nelem & 1) {  // the lowest bit: negative odd counts are odd too
        state.gterm = 1;
    } else {
        const extended e = exponential(divide(w.beta, 2));
        const extended t = divide(subtract(e, 1), add(e, 1));  // tanh(β/4)
        state.gterm = store(multiply(t, t));
    }
}

void negativeripple(TDesignState& state) {
    state.fratio = 1;
    state.gterm = 1;
    for (int k = 1; k <= state.nelem; ++k) state.g[k] = 1;
}

}  // namespace

void generatetable(TDesignState& state, WindowAccess& window) {
    state.nelem = parseinteger(window.fieldtext(Field::Edit1));
    state.ripple = store(parsereal(window.fieldtext(Field::Edit2)));

    if (state.nelem > kMaxElements) {
        state.nelem = kMaxElements;
        window.setfieldtext(Field::Edit1, "60");
    }

    if (state.ripple == 0) {  // negative zero too
        butterworth(state);
    } else if (state.ripple > 0) {
        chebyshev(state, window);
    } else {
        negativeripple(state);
    }

    window.clearlist(List::Memo1);
    for (int k = 1; k <= state.nelem; ++k) {
        window.addline(List::Memo1, formatinteger(k) + std::string(15, ' ') + formatfixed(state.g[k], 8, 6));
    }
    window.setfieldtext(Field::Edit3, formatfixed(state.fratio, 7, 6));
}

}  // namespace tarvo
