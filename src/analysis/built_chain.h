#pragma once

// S21 of a ladder as built from lossless parts with reactive parasitics, and its derivative
// by every part value: what the absorbed parasitics fit. The derivatives are analytic: each
// part's impedance gives its derivative by its value, each branch carries it through its
// series or parallel composition and its arm, and a tangent (V', I') per part value rides
// the chain beside (V, I), as the group delay's tangent by ω does in LadderResponse.
//
// The parts as built:
//   capacitor C with its ESL L_s:        Z = j(ωL_s − 1/(ωC));
//   inductor L with Cp across it:        Z = 1/(1/(jωL) + jωCp);
//   every node of the signal line (both ports and each junction of series arms): jωC_node
//   to ground.
// Losses are set aside: no value can make up for them, and the absorbed design is judged
// lossless. The ladder's own parasitic model (Ladder::parasitics) is not read: the chain
// takes its figures as given, so the ideal response is the chain with none.
//
// The same circuit as the circuit model's (circuit_model.h) without its losses, written
// apart because the fit needs the derivative by each part's value as bought, which the
// compiled arms, where an ESL has merged into an inductor, no longer tell apart.
//
// Precision: std::complex<double>. The fit wants S21 to about 10^-6 of its size (0.1 dB
// is 10^-2), and the values it finds are rounded to buyable parts; the extended response
// (LadderResponse) stays the one that reports the design.

#include <complex>
#include <cstddef>
#include <vector>

#include "analysis/ladder.h"
#include "synthesis/parasitic_model.h"

namespace tarvo {

// The reactive figures of a parasitic model (parasitic_model.h), the same for every part of
// a kind; 0 where a figure is not given.
struct ReactiveParasitics {
    double capacitorEslNh = 0;
    double inductorParallelPf = 0;  // Cp
    double nodePf = 0;

    bool operator==(const ReactiveParasitics&) const = default;
};

// The model's ESL, Cp and node capacitance; its capacitor Q set aside.
ReactiveParasitics reactiveparasitics(const ParasiticModel& model);

// The ladder's S21 as built at one frequency, with dS21/dvalue for each part in the order
// of components(ladder) (pF or nH).
struct BuiltPoint {
    std::complex<double> s21;
    std::vector<std::complex<double>> slopes;
};

// A ladder's chain as built, its parts' values left open: prepared once, then evaluated for
// any values (components() order, pF or nH) at any frequency above 0. Requires alternating
// arms (a designed ladder).
class BuiltChain {
public:
    BuiltChain(const Ladder& ladder, const ReactiveParasitics& parasitics);

    std::complex<double> s21(const std::vector<double>& values, double frequencyMhz) const;
    BuiltPoint withslopes(const std::vector<double>& values, double frequencyMhz) const;

private:
    template <bool Slopes>
    BuiltPoint evaluate(const std::vector<double>& values, double frequencyMhz) const;

    struct Stage {
        BranchKind kind;
        bool shunt;
        std::size_t capacitor;  // the value's index, or kNone
        std::size_t inductor;
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::vector<Stage> stages_;  // from the load
    std::size_t valueCount_;
    ReactiveParasitics parasitics_;
    double sourceOhms_;
    double loadOhms_;
};

}  // namespace tarvo
