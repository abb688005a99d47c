#pragma once

#include <vector>

#include "analysis/ladder.h"
#include "synthesis/circuit_model.h"

namespace tarvo {

// How the branches of a ladder sit in its arms, as the chain evaluators run them: the kind
// that every shunt arm and every series arm holds, for the arrangements that designs have,
// or Mixed when an arm's kind changes along the ladder (an elliptic ladder's tanks between
// lone parts). Each named arrangement runs as one straight loop.
enum class Sections {
    CapacitorInductor,   // shunt capacitors, series inductors: a low pass
    InductorCapacitor,   // shunt inductors, series capacitors: a high pass
    CapacitorCapacitor,  // only capacitors
    InductorInductor,    // only inductors
    TankResonator,       // shunt tanks, series resonators: a band pass
    ResonatorTank,       // shunt resonators, series tanks: a band stop
    TankCapacitor,       // shunt tanks, series capacitors: coupled resonators
    Mixed,
};

struct ChainShape {
    Sections sections = Sections::CapacitorInductor;
    bool seriesFirst = false;  // branch 1, next to the load, is in a series arm
};

// Throws AnalysisError when the branches do not alternate between shunt and series arms;
// a designed ladder always alternates.
ChainShape chainshape(const Ladder& ladder);

// The shape of a ladder's compiled arms (circuit_model.h), Mixed wherever they do not
// alternate between shunt and series arms (a ladder of real parts, whose parts' parasitics
// add arms of their own). Without parasitics a ladder's arms have its branches' shape.
ChainShape chainshape(const std::vector<ChainArm>& arms);

// Whether the ladder has no response at 0 MHz: a branch in a series arm blocks direct
// current (a capacitor or a series resonator) or one in a shunt arm shorts it (an inductor
// or a tank).
bool blocksdirectcurrent(const Ladder& ladder);

}  // namespace tarvo
