#pragma once

#include "calc/design_state.h"
#include "calc/window_access.h"

namespace tarvo {

// "Generate G(n) table": reads N (Edit1) and the ripple in dB (Edit2) and computes the
// normalised low-pass prototype g(1)..g(N) into the state: Butterworth for a ripple of
// 0, Chebyshev for a positive ripple (limited to 3 dB), all ones for a negative ripple.
// Also sets the 3 dB / ripple cutoff ratio `fratio` and, for a nonzero ripple, the
// termination factor `gterm`. Shows the table in Memo1 and the ratio in Edit3.
//
// Throws ConversionError or ArithmeticError and stops at the failing step; every value
// assigned before that step stays in the state.
void generatetable(TDesignState& state, WindowAccess& window);

}  // namespace tarvo
