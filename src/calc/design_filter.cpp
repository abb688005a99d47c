#include "calc/design_filter.h"

#include "text/checked_arithmetic.h"
#include "text/errors.h"
#include "text/number_text.h"

namespace tarvo {
namespace {

using namespace checked;

constexpr extended kTwoPiTimesMega = 6283185.307179586477L;  // 2π · 10^6: MHz to rad/s
constexpr extended kPicoPerUnit = 1e12L;
constexpr extended kNanoPerUnit = 1e9L;

void setelement(TDesignState& state, int k, const char* part, const char* conn, double value) {
    state.part[k] = part;
    state.conn[k] = conn;
    state.value[k] = value;
}

// Source resistance, after the elements: equal terminations for a Butterworth table,
// otherwise the termination factor applied by the connection of the element next to
// the source. With no element there, rsource keeps its value.
void setsourceresistance(TDesignState& state) {
    if (state.ripple == 0) {
        state.rsource = state.rload;
    } else if (state.nelem >= 1) {
        if (state.conn[state.nelem] == "par") {
            state.rsource = store(divide(state.rload, state.gterm));
        } else {
            state.rsource = store(multiply(state.rload, state.gterm));
        }
    }
}

}  // namespace

bool isshunt(const TDesignState& state, int k) {
    const bool odd = (k & 1) != 0;
    return state.parallel ? odd : !odd;
}

void requireelementcount(const TDesignState& state) {
    if (state.nelem > kMaxElements) {
        throw StateError("The element count is above 60: generate the table again");
    }
}

void cleararrays(TDesignState& state) {
    for (int k = 1; k <= kMaxElements; ++k) setelement(state, k, "---", "par", 0);
}

void lowdenorm(TDesignState& state) {
    for (int k = 1; k <= state.nelem; ++k) {
        if (isshunt(state, k)) {
            const extended picofarads =
                divide(multiply(kPicoPerUnit, state.g[k]), multiply(state.rload, state.omega));
            setelement(state, k, "cap", "par", store(picofarads));
        } else {
            const extended nanohenries =
                divide(multiply(multiply(state.g[k], state.rload), kNanoPerUnit), state.omega);
            setelement(state, k, "ind", "ser", store(nanohenries));
        }
    }
    setsourceresistance(state);
}

void highdenorm(TDesignState& state) {
    for (int k = 1; k <= state.nelem; ++k) {
        if (isshunt(state, k)) {
            const extended nanohenries =
                divide(multiply(state.rload, kNanoPerUnit), multiply(state.omega, state.g[k]));
            setelement(state, k, "ind", "par", store(nanohenries));
        } else {
            const extended picofarads =
                divide(kPicoPerUnit, multiply(multiply(state.g[k], state.rload), state.omega));
            setelement(state, k, "cap", "ser", store(picofarads));
        }
    }
    setsourceresistance(state);
}

void designfilter(TDesignState& state, WindowAccess& window) {
    requireelementcount(state);

    state.fcut = store(parsereal(window.fieldtext(Field::Edit4)));
    state.fdesign = state.lowpass ? store(divide(state.fcut, state.fratio))
                                  : store(multiply(state.fcut, state.fratio));
    state.rload = store(parsereal(window.fieldtext(Field::Edit5)));
    state.omega = store(multiply(kTwoPiTimesMega, state.fdesign));

    cleararrays(state);
    if (state.lowpass) {
        lowdenorm(state);
    } else {
        highdenorm(state);
    }

    window.clearlist(List::Memo2);
    window.addline(List::Memo2, "R Load = " + formatfixed(state.rload, 8, 2));
    for (int k = 1; k <= state.nelem; ++k) {
        window.addline(List::Memo2, formatinteger(k) + std::string(6, ' ') + state.part[k] +
                                        std::string(7, ' ') + state.conn[k] + std::string(5, ' ') +
                                        formatfixed(state.value[k], 8, 2));
    }
    window.addline(List::Memo2, "R Source = " + formatfixed(state.rsource, 8, 2));
}

}  // namespace tarvo
