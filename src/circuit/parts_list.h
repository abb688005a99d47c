#pragma once

#include <optional>
#include <string>

#include "analysis/ladder.h"

namespace tarvo {

inline constexpr const char* kPartsListHeader =
    "designator,part,value,unit,standard_value,series,tolerance_pct,connection,branch,note";

// The standard values bought in place of the ideal ones: the standard-value ladder (the
// ideal ladder's parts in the same order, each value replaced by its series value) and
// the name of the series of each kind ("E24"); an empty or "none" name means that kind
// keeps its ideal values.
struct PartsListStandardValues {
    Ladder ladder;
    std::string capacitorSeries;
    std::string inductorSeries;
};

// The tolerances of the tolerance analysis, in percent.
struct PartsListTolerances {
    double capacitorPercent;
    double inductorPercent;
};

// The parts list as comma-separated values for purchasing: the header kPartsListHeader,
// then one row per part, branch by branch from the load (a resonator's capacitor before its
// inductor), then the source and load resistors; for the 5-element 0.1 dB low pass at
// 10 MHz and 50 ohms, capacitors from E24 with 5 % tolerance, inductors ideal with 10 %:
//   C1,cap,414.21965368517647,pF,390,E24,5,par,C,
//   L2,ind,1238.1773667932146,nH,,,10,ser,L,
//   ...
//   RS,res,50,ohm,,,,ser,,
//   RL,res,50,ohm,,,,par,,
// The designator is C or L with the branch number k, branch 1 at the load, as in the
// design listing (a resonator's two parts share it: C1 and L1); the part and connection are
// the listing's words ("cap"/"ind", "par" for a shunt arm, "ser" for a series arm), and
// branch says what the part's branch holds: "C", "L", "series LC" or "parallel LC" (empty
// for the resistors); note holds what the buildability check (analysis/buildability.h) says
// of the part's ideal value, its concerns joined by "; " ("below 1 pF", "self-resonance about
// 3162 MHz < 3 x 1100 MHz"), empty for a part without any and for the resistors; no note has
// a comma; with a parts model that gives a Cp (Ladder::parasitics) every inductor's note
// also states its self-resonance. The value is the ladder's value in pF or nH (the value to
// buy: the ideal one, or as absorbed); standard_value and series are
// empty for a kind without a series; tolerance_pct is empty without tolerances. The
// source resistor RS sits in the line between the generator and the ladder ("ser"), the
// load resistor RL from the line to ground ("par"); both are the design's exact
// terminations, with no series or tolerance. Numbers are the shortest text that reads
// back as the same double, with "." whatever the user's decimal separator; every line
// ends with "\n".
//
// Throws AnalysisError when the standard-value ladder does not have the ideal ladder's
// parts (count, kind and connection).
std::string partslistcsv(const Ladder& ideal, const std::optional<PartsListStandardValues>& standard = {},
                         const std::optional<PartsListTolerances>& tolerances = {});

// Writes partslistcsv to path, whole or not at all. Throws AnalysisError as partslistcsv
// does, before anything touches the disk, or FileError.
void savepartslist(const std::string& path, const Ladder& ideal,
                   const std::optional<PartsListStandardValues>& standard = {},
                   const std::optional<PartsListTolerances>& tolerances = {});

}  // namespace tarvo
