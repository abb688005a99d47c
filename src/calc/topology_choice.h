#pragma once

#include "calc/design_state.h"
#include "calc/window_access.h"

namespace tarvo {

// The radio buttons' actions: set a topology flag and clear the design listing (Memo2).
// The element list stays as it was, so a later save still writes the last design until
// "Design Filter" runs again.
void chooseparallel(TDesignState& state, WindowAccess& window, bool parallel);
void chooselowpass(TDesignState& state, WindowAccess& window, bool lowpass);

}  // namespace tarvo
