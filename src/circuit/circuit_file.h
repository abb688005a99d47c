#pragma once

#include <string>
#include <vector>

#include "calc/design_state.h"
#include "calc/window_access.h"
#include "circuit/file_replacement.h"

namespace tarvo {

inline constexpr const char* kCircuitSavedText = "Circuit saved for analysis with VRTA.exe";

// The lines of the circuit file that the analysis program reads, without line ends:
// element count + 1, Q, source and load resistance, "0", the cutoff times 0.001, 3 and
// 0.1 (extended products), the cutoff, "60", "10", three lines per element, "rlb".
// Requires nelem <= 60.
std::vector<std::string> circuitlines(const TDesignState& state);

// The lines joined, each ended by CR LF, the last one too.
std::string circuittext(const std::vector<std::string>& lines);

// Writes the circuit file named `filename` from the design state, with the Q read from
// Edit7, then shows the confirmation. The element count and the Q text are checked
// before anything touches the disk, and the file is replaced whole or not at all.
//
// Throws StateError for more than 60 elements, ConversionError for a bad Q text (qind
// keeps its value), ArithmeticError, or FileError; the confirmation is then not shown.
void circuitsave(TDesignState& state, WindowAccess& window,
                 const FileSystemCalls& calls = FileSystemCalls::system());

// "Save As...": asks for the path with the save dialog; when the user confirms,
// `filename` takes the path and circuitsave runs. A cancelled dialog changes nothing.
void saveas(TDesignState& state, WindowAccess& window,
            const FileSystemCalls& calls = FileSystemCalls::system());

}  // namespace tarvo
