#pragma once

#include <string>

#include "analysis/tolerance_analysis.h"

namespace tarvo {

// The trials of a tolerance analysis as comma-separated values for a spreadsheet or
// pandas: the header
//   trial,C1,L2,...,passband_loss_db,cutoff_3db_mhz,stopband_attenuation_db,return_loss_min_db,pass
// then one row per trial from 1, each part's value in pF or nH as drawn (trialvalues of
// `nominal` and result.settings), each column named by its part's designator as in the
// parts list and in its order (a resonator's capacitor before its inductor: C1,L1), the
// four figures (a band pass or band stop adds its
// upper 3 dB cutoff, upper_cutoff_3db_mhz, before pass), and pass as 1 or 0; every line ended
// by "\n". Numbers are the shortest text that reads back as the same double, with "."
// whatever the user's decimal separator, in exponent form where that is shorter; a figure
// that does not exist (a 3 dB cutoff that is not crossed) is an empty field. `nominal` is
// the ladder the analysis ran on.
std::string trialscsv(const Ladder& nominal, const ToleranceResult& result);

// Writes trialscsv(nominal, result) to path, whole or not at all. Throws FileError.
void savetrialscsv(const std::string& path, const Ladder& nominal, const ToleranceResult& result);

}  // namespace tarvo
