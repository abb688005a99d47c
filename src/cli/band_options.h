#pragma once

#include <optional>
#include <string>

#include "analysis/filter_design.h"
#include "analysis/requirement_mask.h"
#include "calc/window_access.h"
#include "cli/command_line.h"

namespace tarvo::cli {

// A number of the design, read as the window reads its fields (the text, or the window's
// start-up text when it is left out); UsageError naming the option when it does not read.
double realoption(const char* name, const std::optional<std::string>& text, const std::string& startup);

// The text the main window shows in `field` at start-up, which a left-out option keeps,
// with its decimal point written in the process-wide decimal separator ("0,1" with ",").
std::string startuptext(Field field);

// "lowpass", "highpass", "bandpass", "bandstop": the word --band and the JSON use.
const char* bandwordof(BandType band);

// The band the command line asks for: --band, or --highpass, else a low pass.
BandType bandof(const CliOptions& options);

// How a band pass is built: --topology, classical unless it says coupled.
Topology topologyof(const CliOptions& options);

// Whether the run designs through the synthesis library rather than the main window's
// steps: a band pass or band stop, or a family the main window does not design
// (familysynthesises).
bool synthesises(const CliOptions& options);

// The combinations of the band options that make no design, refused as the command line
// is read (parsecommandline calls it). Throws UsageError, naming the options, for an
// unknown band, --highpass beside another band, a band pass or band stop without one whole
// pair of edges (--lower-mhz and --upper-mhz, or --center-mhz and --bandwidth-mhz) or with
// both (with --suggest, which chooses the edges, without one), band edges or band mask edges
// for a low or high pass, --cutoff, --save, --table-only, --pass-mhz or --stop-mhz for a
// band pass or band stop, a --topology that is neither classical nor coupled, coupled for
// anything but a band pass or with --series, and --resonator-nh without coupled.
void checkbandoptions(const CliOptions& options);

// The design a synthesis run asks for: the family (--family, else Butterworth for a ripple
// of 0 and Chebyshev above it), N, the ripple (0 for a family without one), the elliptic
// attenuation of --elliptic-db, the 3 dB cutoff (--cutoff) of a low or high pass or the
// band's edges, the load, the part next to the load and the Q
// (a Q text that does not read gives lossless inductors, as in the main window), each text
// read with the process-wide decimal separator, a left-out one taking the window's start-up
// text; the topology, and for the coupled one the inductor of --resonator-nh or the
// series of --l-series (E12 when none is given) to choose it from. Throws UsageError,
// before anything is designed, for a number that does not read and for what the synthesis
// would refuse: N out of its range (1 to 10 coupled resonators), a negative ripple or one
// above 3 dB, edges equal or reversed, a bandwidth of twice the centre or more, a load, Q
// or resonator inductance that is not above 0.
FilterRequest readfilterrequest(const CliOptions& options);

}  // namespace tarvo::cli
