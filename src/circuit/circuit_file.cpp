#include "circuit/circuit_file.h"

#include "calc/design_filter.h"
#include "text/checked_arithmetic.h"
#include "text/number_text.h"

namespace tarvo {

using checked::extended;

std::vector<std::string> circuitlines(const TDesignState& state) {
    // The products of lines 6 to 8 are written in extended precision, unrounded.
    const extended cutoff = state.fcut;
    std::vector<std::string> lines = {
        formatinteger(state.nelem + 1),
        formatgeneral(state.qind),
        formatgeneral(state.rsource),
        formatgeneral(state.rload),
        "0",
        formatgeneral(checked::multiply(cutoff, 0.001L)),
        formatgeneral(checked::multiply(cutoff, 3)),
        formatgeneral(checked::multiply(cutoff, 0.1L)),
        formatgeneral(state.fcut),
        "60",
        "10",
    };
    for (int k = 1; k <= state.nelem; ++k) {
        lines.push_back(state.part[k]);
        lines.push_back(state.conn[k]);
        lines.push_back(formatgeneral(state.value[k]));
    }
    lines.push_back("rlb");
    return lines;
}

std::string circuittext(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

void circuitsave(TDesignState& state, WindowAccess& window, const FileSystemCalls& calls) {
    requireelementcount(state);
    state.qind = checked::store(parsereal(window.fieldtext(Field::Edit7)));
    replacefile(state.filename, circuittext(circuitlines(state)), calls);
    window.showinformation(kCircuitSavedText);
}

void saveas(TDesignState& state, WindowAccess& window, const FileSystemCalls& calls) {
    const auto chosen = window.runsavedialog();
    if (!chosen) return;
    state.filename = *chosen;
    circuitsave(state, window, calls);
}

}  // namespace tarvo
