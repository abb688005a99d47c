#pragma once

#include <optional>
#include <string>

#include "analysis/design_check.h"
#include "analysis/frequency_sweep.h"
#include "calc/design_state.h"
#include "calc/memory_window.h"
#include "cli/command_line.h"

namespace tarvo::cli {

// One run of the window's actions on a fresh design state, and how far it got.
struct DesignRun {
    TDesignState state;
    MemoryWindow window;  // the fields and lists as they stand at the end
    bool tableGenerated = false;
    bool filterDesigned = false;
    // The design checked against its requirement mask, with the standard values of the
    // series chosen; nothing when the run did not check it (see rundesign).
    std::optional<DesignCheck> check;
    bool maskGiven = false;              // a mask figure was given on the command line
    bool orderAsked = false;             // --suggest-n
    std::optional<int> suggestedOrder;   // nothing: no N up to 60 meets the mask, or no mask
    std::optional<std::string> savedPath;     // the circuit file written
    std::optional<SweepSpan> sweep;           // the frequencies of the response and netlist
    std::optional<long double> inductorQ;     // the Q of the check and the sweep; nothing: lossless
    std::optional<std::string> responsePath;  // the CSV written
    std::optional<std::string> spicePath;     // the netlist written
    std::optional<std::string> touchstonePath;  // the Touchstone file written
    std::optional<std::string> partsListPath;   // the parts list written
    std::optional<std::string> errorBoxText;  // the failing step's message, full stop applied
};

// Does what a user would do in a freshly started window: types the given texts into
// their fields, clicks "Generate G(n) table", and unless tableOnly checks "Series" and
// "High Pass" when asked and clicks "Design Filter". After a design it checks the design
// against its requirement mask (checkdesign, with the Q of Edit7, lossless when that text
// does not read, the series and the mask figures given): as a step of its own when a
// series, a mask figure or suggestOrder asks for it, and then also suggests N; otherwise
// only for the JSON report, when it leaves the check out if the design cannot be analysed.
// With a savePath it then chooses "Save As..." with the dialog answering that path.
// Then, with a responsePath, spicePath or touchstonePath, it analyses the design over the
// sweep of the options (the design's default span, with the start, stop and count given)
// with the same Q and the standard values of the series chosen, and writes the CSV, the
// netlist and the Touchstone file. With a partsListPath it then writes the parts list of
// the ideal values with the standard values of the series chosen. Stops at the first step
// that fails and keeps what the steps before it did. Uses the process-wide decimal
// separator as it stands, also for the sweep's texts and the mask figures.
//
// Catches every tarvo::Error into errorBoxText. Throws UsageError, before any step has
// written a file, for a series or mask figure that readmaskentries, standardvaluechoice
// or checkgivenedge refuses (cli/analysis_options.h); nothing else of its own.
DesignRun rundesign(const CliOptions& options);

}  // namespace tarvo::cli
