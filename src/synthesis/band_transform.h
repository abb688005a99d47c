#pragma once

#include <vector>

#include "synthesis/branch_ladder.h"

namespace tarvo {

// The band a design is made for: a low or high pass by its 3 dB cutoff, a band pass or
// band stop by its two 3 dB edges. Frequencies in MHz.
struct BandRequest {
    BandType band = BandType::LowPass;
    double cutoffMhz = 0;  // low and high pass
    BandEdges edges{};     // band pass and band stop

    bool operator==(const BandRequest&) const = default;
};

// The 3 dB edges of a band given by its centre and 3 dB bandwidth, the centre being the
// geometric mean √(f1·f2) of the edges (the classical transformation maps the prototype's
// symmetry onto it): f1 = (√(B² + 4·f0²) − B)/2, f2 = f1 + B. Throws SynthesisError when
// either is not above 0 or the bandwidth is 2× the centre or more.
BandEdges edgesfromcentre(double centreMhz, double bandwidthMhz);

// √(f1·f2), in extended precision, for the arithmetic that goes on in it.
long double centreof(const BandEdges& edges);

// centreof, stored as a double.
double geometriccentre(const BandEdges& edges);

// Throws SynthesisError, with a message fit for the user, when the band cannot be designed:
// a cutoff or edge that is not above 0 or not finite, or edges that are equal or reversed.
void checkband(const BandRequest& request);

// A band that has passed checkband. It is made only by checking, so the stages that take
// one (denormalise, the coupled design) check nothing of it again: a band is checked once,
// where its request is made.
class CheckedBand {
public:
    // Throws SynthesisError as checkband does.
    explicit CheckedBand(const BandRequest& request) : request_(request) { checkband(request_); }

    const BandRequest& request() const { return request_; }

private:
    BandRequest request_;
};

// The frequencies in MHz, ascending, at which the low-pass prototype frequency `omega`
// (its 3 dB point at 1) lands after the band's transformation: omega·fc for a low pass,
// fc/omega for a high pass, and for a band pass the two frequencies f with
// (f/f0 − f0/f)·f0/(f2 − f1) = ±omega (for a band stop, = ±1/omega), whose geometric
// mean is f0. omega must be above 0.
std::vector<long double> bandfrequencies(const BandRequest& request, long double omega);

// The prototype frequency that a frequency f (MHz, above 0) maps back to: the inverse of
// bandfrequencies, Ω = |f/f0 − f0/f|·f0/(f2 − f1) for a band pass (its reciprocal for a
// band stop), f/fc for a low pass, fc/f for a high pass.
long double prototypefrequency(const BandRequest& request, long double frequencyMhz);

}  // namespace tarvo
