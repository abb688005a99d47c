#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/design_state.h"
#include "synthesis/branch_ladder.h"
#include "synthesis/inductor_loss.h"
#include "text/errors.h"

namespace tarvo {

// A finished design cannot be analysed as asked: no complete element list, a
// termination or cutoff that is not above 0, a Q or a sweep that cannot be used.
class AnalysisError : public Error {
public:
    using Error::Error;
};

// The ladder of the last design: the element list 1..nelem as one branch per element (a
// lone capacitor or inductor), rsource, rload, fcut and fdesign of the state. Each inductor
// of L nanohenries gets the fixed series loss resistance 2π·fcut·L/Q, its reactance at the
// 3 dB cutoff divided by Q, computed in extended precision and stored as a double; no Q
// means lossless inductors. Whether the ladder is a low or a high pass is read from
// element 1 (a shunt capacitor or series inductor makes a low pass), because the radio
// buttons may have changed since the design; an empty ladder takes the state's flag.
//
// Throws StateError when nelem exceeds 60; AnalysisError when an element up to nelem is
// not a designed "cap"/"ind" with "par"/"ser", when rsource, rload or fcut is not above
// 0, or when the Q is not above 0; ArithmeticError when a loss resistance overflows.
Ladder ladderfromdesign(const TDesignState& state, std::optional<long double> inductorQ);

// The Q field's text as a Q, or nothing when it does not read as a number (the
// response is then drawn lossless). Uses the process-wide decimal separator.
std::optional<long double> readinductorq(const std::string& qText);

// The ladder with its inductors' losses and its parts' parasitics set aside (no loss
// resistance, no Q, no parasitic model): what the approximation describes, and the ideal
// response beside a lossy one or one as built.
Ladder losslessladder(Ladder ladder);

}  // namespace tarvo
