#pragma once

#include "calc/design_state.h"
#include "calc/window_access.h"

namespace tarvo {

// "Design Filter": scales the current prototype table to an LC ladder for the 3 dB
// cutoff in MHz (Edit4) and the load in ohms (Edit5), with the topology flags of the
// state. Element 1 sits next to the load. Fills the element list and the source
// resistance, and lists the design in Memo2.
//
// Throws StateError when the state holds more than 60 elements (a generation that
// stopped on a bad ripple text), before anything changes; ConversionError or
// ArithmeticError at the failing step, keeping what was assigned before it.
void designfilter(TDesignState& state, WindowAccess& window);

// Resets elements 1..60 to "---", "par", 0.
void cleararrays(TDesignState& state);

// Fill elements 1..nelem with the low-pass (shunt capacitors, series inductors) or
// high-pass (shunt inductors, series capacitors) values, then set the source resistance.
void lowdenorm(TDesignState& state);
void highdenorm(TDesignState& state);

// Element k is a shunt part when (parallel and k odd) or (series first and k even).
bool isshunt(const TDesignState& state, int k);

// Throws StateError when nelem exceeds the element list's capacity.
void requireelementcount(const TDesignState& state);

}  // namespace tarvo
