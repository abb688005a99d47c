#pragma once

#include <string>

#include "analysis/ladder.h"
#include "calc/design_filter.h"
#include "calc/generate_table.h"
#include "calc/memory_window.h"

namespace tarvo::bench {

// A 0.1 dB Chebyshev of `elementCount` elements at 10 MHz into 50 ohms, shunt part next to
// the load, inductor Q 250: the window's start-up texts with N changed, and
// `tarvo-cli --n N`.
inline Ladder chebyshevladder(int elementCount, bool lowpass = true) {
    TDesignState state;
    MemoryWindow window;
    window.setfieldtext(Field::Edit1, std::to_string(elementCount));
    generatetable(state, window);
    state.lowpass = lowpass;
    designfilter(state, window);
    return ladderfromdesign(state, 250.0L);
}

}  // namespace tarvo::bench
