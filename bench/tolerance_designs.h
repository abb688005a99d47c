#pragma once

#include <string>

#include "analysis/filter_design.h"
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

// A 0.1 dB Chebyshev band pass of `resonators` resonators from 95 to 105 MHz (10 % wide)
// into 50 ohms, a tank next to the load, inductor Q 250: what the Filter Designer makes
// and `tarvo-cli --band bandpass --lower-mhz 95 --upper-mhz 105 --n N`.
inline Ladder chebyshevbandpass(int resonators) {
    return synthesizefilter({{Family::Chebyshev, resonators, 0.1L, 0},
                             {{BandType::BandPass, 0, {95, 105}}, 50, true, 250.0L}})
        .ladder;
}

// The ladder as built from chip parts with every parasitic the model has: capacitor Q 500
// at the ladder's loss frequency, ESL 0.5 nH, 0.2 pF across each inductor, 0.3 pF at every
// node of the line.
inline Ladder withchipparts(Ladder ladder) {
    ladder.parasitics = ParasiticModel{500.0L, 0.5, 0.2, 0.3};
    return ladder;
}

}  // namespace tarvo::bench
