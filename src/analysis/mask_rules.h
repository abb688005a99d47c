#pragma once

#include <optional>
#include <string>
#include <vector>

#include "synthesis/band_transform.h"
#include "synthesis/branch_ladder.h"

namespace tarvo {

// The rules of the requirement mask, in one place: what the mask holds, what the 3 dB point
// is and how close to it an edge counts as on it, where the passbands and stopbands of each
// kind of filter lie and which side of a passband its stopband is on, how far a stopband is
// searched, and the mask that follows a design when the user gives no figures.
// measuremask, the tolerance engine, the windows and tarvo-cli all ask here.

// What a filter must do, in the figures a datasheet states. A low or high pass has one
// passband edge and one stopband edge; a band pass or band stop has two of each: the lower
// ones in passEdgeMhz and stopEdgeMhz, the upper ones in passUpperMhz and stopUpperMhz
// (0 for a low or high pass).
struct RequirementMask {
    double passEdgeMhz = 0;          // passband edge (the lower one of a band)
    double passLossMaxDb = 0;        // largest transducer loss allowed in the passband
    double stopEdgeMhz = 0;          // stopband edge (the lower one of a band)
    double stopAttenuationMinDb = 0; // smallest attenuation required over the stopband
    std::optional<double> returnLossMinDb;  // smallest return loss allowed in the passband; nothing: no limit
    double passUpperMhz = 0;         // band pass and band stop: the upper passband edge
    double stopUpperMhz = 0;         // band pass and band stop: the upper stopband edge

    bool operator==(const RequirementMask&) const = default;
};

// Mask figures that the user gave; each one left out takes its default (defaultmask).
struct MaskEntries {
    std::optional<double> passEdgeMhz;
    std::optional<double> passLossMaxDb;
    std::optional<double> stopEdgeMhz;
    std::optional<double> stopAttenuationMinDb;
    std::optional<double> returnLossMinDb;
    std::optional<double> passUpperMhz = std::nullopt;
    std::optional<double> stopUpperMhz = std::nullopt;

    bool operator==(const MaskEntries&) const = default;
};

// Every figure of a mask as given entries, the upper edges only where the mask has them.
MaskEntries entriesof(const RequirementMask& mask);

inline constexpr double kThreeDb = 3.0102999566398119521;  // 10·log10(2)

// A loss within this of 10·log10(2) dB at an edge counts as the 3 dB crossing there. The
// loss of a designed ladder rises some 10 dB per decade or more at 3 dB, so this moves the
// crossing by about 1e-10 relative; a Butterworth's own mask puts its passband edge on its
// 3 dB cutoff, where the rounding of the response would otherwise decide.
inline constexpr double kEdgeToleranceDb = 1e-9;

// −S11 can be +infinity where the port is matched exactly; every figure sees −1000 dB,
// a reflection of 10^-100.
inline constexpr double kLowestS11Db = -1000;
inline constexpr double kLowestReflection = 1e-100;

// A passband that runs on without end (above a high pass or a band stop) is judged from its
// edge up to this many times the edge; a stopband without end is searched this far from its
// edge, and on to twice the highest (down to half the lowest) resonance of the ladder's
// tanks and resonators, beyond which the loss of a ladder only rises.
inline constexpr double kHighPassBandFactor = 10;
inline constexpr double kStopbandSearchFactor = 10;

// The mask that follows a design allows the design's own passband loss plus this, and
// asks for its own least attenuation over the stopband less this (never below 0).
inline constexpr double kDefaultPassLossAllowanceDb = 0.5;
inline constexpr double kDefaultStopAttenuationAllowanceDb = 3;

// The stopband edges of the mask that follows a design sit where the prototype's loss has
// reached its value at twice its 3 dB point: twice the 3 dB cutoff of a low pass, half that
// of a high pass, and the two frequencies of a band that this prototype frequency maps to.
inline constexpr long double kDefaultStopPrototypeFrequency = 2;

// A frequency band, from lowMhz to highMhz.
struct Band {
    double lowMhz;
    double highMhz;
};

// The passband of a low or high pass with this passband edge: 0 to the edge for a low pass,
// the edge to kHighPassBandFactor times the edge for a high pass.
Band passband(BandType band, double passEdgeMhz);

// Whether the stopband of a low or high pass lies above its passband: a low pass.
bool stopbandabove(BandType band);

// Whether a low or high pass's stopband edge lies on the stopband's side of its passband
// edge, strictly.
bool edgesinorder(BandType band, double passEdgeMhz, double stopEdgeMhz);

// The first edge of the mask, in the order the user reads them, that is on the wrong side
// of another, as a message fit for the user; nothing when every edge is in order. A band
// pass needs stop lower < pass lower < pass upper < stop upper, a band stop pass lower <
// stop lower < stop upper < pass upper.
std::optional<std::string> edgeordermessage(BandType band, const RequirementMask& mask);

// Where a mask judges a ladder: the passbands (loss and return loss), the stopbands (the
// least attenuation over each, a stopband without end searched as kStopbandSearchFactor
// says), and for each 3 dB crossing the passband edge it is walked from and the stopband
// edge it is walked to, lower first.
struct MaskTransition {
    double passEdgeMhz;
    double stopEdgeMhz;
};
struct MaskRegions {
    std::vector<Band> passbands;
    std::vector<Band> stopbands;
    std::vector<MaskTransition> transitions;
};
MaskRegions maskregions(const Ladder& ladder, const RequirementMask& mask);

// The band request a ladder was designed for: its band type, its 3 dB cutoff or edges.
BandRequest bandrequest(const Ladder& ladder);

// The edges of the mask that follows a design: the passband edges at the ripple cutoff (the
// 3 dB cutoff for the families without ripple) or the ripple band's edges, and the stopband
// edges at kDefaultStopPrototypeFrequency through the band's transformation.
struct MaskEdges {
    double passEdgeMhz;
    double stopEdgeMhz;
    double passUpperMhz = 0;
    double stopUpperMhz = 0;
};
MaskEdges defaultedges(const Ladder& ladder);

}  // namespace tarvo
