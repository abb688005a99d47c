#pragma once

#include <string>
#include <vector>

#include "analysis/filter_design.h"

namespace tarvo {

// What a synthesised design is, beyond its branch values, as the Filter Designer shows it
// above its branch table, one line each:
//   the design line ("5-resonator 0.1 dB Chebyshev band pass, 3 dB edges 95 and 105 MHz, ...");
//   a band's centre (the geometric mean of its edges) and 3 dB bandwidth;
//   the ripple cutoff or ripple edges (Chebyshev, elliptic), where the loss equals the ripple;
//   elliptic: the stopband edge with the least attenuation, the transmission zeros, and for
//   an even order that its response is the modified one between equal terminations;
//   Bessel low pass: the group delay at DC (familyfigures);
//   the source and load resistances;
//   the inductor losses (lossnote);
//   a coupled-resonator band pass: its inductor and how it was chosen, the 3 dB points, ripple
//   and centre loss it achieved, and the spread of its parts;
//   the buildability warnings of the design as a whole (a spread of parts over 100 : 1).
// Every figure to 6 significant digits with ".", as a person reads it ("0.367363 dB
// Chebyshev low pass, 3 dB cutoff 10.7183 MHz"); the few that are estimates to 4.
std::vector<std::string> designsummary(const FilterDesign& design);

}  // namespace tarvo
