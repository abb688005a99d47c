#pragma once

#include "analysis/ladder.h"
#include "synthesis/band_transform.h"
#include "synthesis/prototype.h"

namespace tarvo {

// How far a finished ladder may stand from the approximation it realises before it is
// refused: its lossless |S21|² in dB against the approximation's power gain at the mapped
// prototype frequency.
inline constexpr double kApproximationToleranceDb = 1e-6;

// Checks a finished ladder against the transfer function of its prototype, before anything
// shows it: the ladder without its inductor losses, through the exact response, at
// frequencies spread over the prototype's passband, its transition and its stopband (and at
// every transmission zero's neighbourhood), must follow |S21(jΩ)|² of the approximation
// within kApproximationToleranceDb wherever the approximation lies above −200 dB (deeper
// down, a dB of rounding in a double part value means nothing). High orders lose digits in
// synthesis; this is where such a loss is caught.
//
// Throws AnalysisError, saying where and by how much, when the ladder departs from it.
void checkapproximation(const Ladder& ladder, const LowPassPrototype& prototype, const BandRequest& band);

}  // namespace tarvo
