#pragma once

#include <QString>
#include <string>

#include "analysis/requirement_mask.h"
#include "analysis/standard_values.h"

namespace tarvo {

// A text the analyses made (UTF-8) as the windows show it.
inline QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The numbers of the analysis panels as they are written there, with the program's decimal
// separator and no grouping, as every number the program shows.

// `value` to at most `significantDigits` significant digits, without trailing zeros:
// "20", "9.34568", "0.612346".
QString shortnumber(double value, int significantDigits = 6);

// A level in dB with three decimals: "0.183 dB", "-42.917 dB".
QString dbtext(double db);

// A loss or return loss as measured, as dbtext writes it; "∞ dB" for a port matched
// exactly, which reflects nothing.
QString measureddbtext(double db);

// A margin in dB with three decimals and its sign: "+0.429 dB", "-1.250 dB".
QString margintext(double marginDb);

// A series by its name ("E24"), or "ideal" for None.
QString seriestext(ESeries series);

// What the analysed ladder is called in the legend and the verdict: the capacitor series,
// a slash, the inductor series, with "ideal" for a kind left at None: "E24/E12",
// "E24/ideal", "ideal/E12". Meant for a choice with a series; "ideal/ideal" otherwise.
QString serieslabel(const StandardValueChoice& choice);

// Where a mask judges a ladder, as the verdict and the design sheet name it:
//   the passbands: "0 to 9.6 MHz", "95.6 to 104.4 MHz", "0 to 90 and 110 to 1100 MHz";
//   the stopbands: "20 MHz and above", "5 MHz and below", "90.4 MHz and below, 110.4 MHz and
//   above", "97 to 103 MHz".
QString passbandtext(const Ladder& ladder, const RequirementMask& mask);
QString stopbandtext(const Ladder& ladder, const RequirementMask& mask);

// The 3 dB frequencies measured: "95.48564 MHz" for a low or high pass, "95.48564 and
// 104.3782 MHz" for a band; "not between the edges" for a crossing not found.
QString cutoffstext(const MaskFigures& figures);

// "3 dB cutoff" for a low or high pass, "3 dB edges" for a band pass or band stop.
QString cutoffcaption(BandType band);

}  // namespace tarvo
