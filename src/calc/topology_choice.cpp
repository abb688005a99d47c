#include "calc/topology_choice.h"

namespace tarvo {

void chooseparallel(TDesignState& state, WindowAccess& window, bool parallel) {
    state.parallel = parallel;
    window.clearlist(List::Memo2);
}

void chooselowpass(TDesignState& state, WindowAccess& window, bool lowpass) {
    state.lowpass = lowpass;
    window.clearlist(List::Memo2);
}

}  // namespace tarvo
