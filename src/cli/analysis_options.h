#pragma once

#include "analysis/ladder.h"
#include "analysis/requirement_mask.h"
#include "analysis/standard_values.h"
#include "cli/command_line.h"

namespace tarvo::cli {

// The series that --c-series and --l-series name (seriesfromname: any case), None for
// one left out. Throws UsageError for a name that is no series.
StandardValueChoice standardvaluechoice(const CliOptions& options);

// The mask figures given, each read like the sweep's numbers (parsereal, with the
// process-wide decimal separator) and stored as a double; the ones left out stay empty.
// Throws UsageError when a figure does not read, does not fit a double, is negative, or
// is an edge that is not above 0; and when both edges are given and the stopband edge is
// not above the passband edge for a low pass (not below it for a high pass, --highpass).
// These are every refusal of checkmask that the given figures alone can cause, so the
// user hears of them before any step runs.
MaskEntries readmaskentries(const CliOptions& options);

// The same side rule when only one edge is given: the other one is its default, which
// follows the designed ladder (defaultmask: the passband edge is the ripple cutoff, the
// stopband edge twice the 3 dB cutoff for a low pass and half of it for a high pass).
// Throws UsageError, naming that default, when the two end up on the wrong sides.
// Nothing to check for a ladder with no elements, which has no mask.
void checkgivenedge(const MaskEntries& entries, const Ladder& ideal);

// True when an option asks for the design to be checked against its mask: a series, a
// mask figure, --suggest-n, --monte-carlo, --require-pass or a parts model (its check is what
// absorbs the parasitics, and a branch that cannot absorb them stops the run before anything
// is written).
bool asksforcheck(const CliOptions& options);

}  // namespace tarvo::cli
