#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tarvo {

// Elements are numbered 1..kMaxElements; index 0 of every per-element array is unused.
inline constexpr int kMaxElements = 60;

// The one record of values that the main window's actions share for the whole run.
// Reals are stored as 64-bit doubles; every calculation between two stores is carried
// in extended precision. The initial values below are the program's start-up values.
struct TDesignState {
    using ElementReals = std::array<double, kMaxElements + 1>;
    using ElementTexts = std::array<std::string, kMaxElements + 1>;

    std::int32_t nelem = 0;  // element count N as last read; may exceed 60 after a stopped generation
    double ripple = 0;       // passband ripple, dB
    ElementReals g{};        // normalised prototype values g(1)..g(N)
    double fratio = 0;       // 3 dB cutoff divided by ripple cutoff
    double gterm = 0;        // termination factor: source resistance = load / gterm (shunt end)

    bool parallel = true;  // the part next to the load is a shunt part
    bool lowpass = true;

    double fcut = 0;     // 3 dB cutoff as entered, MHz
    double fdesign = 0;  // ripple cutoff, MHz
    double omega = 0;    // angular frequency of fdesign, rad/s
    double rload = 0;    // ohms
    double rsource = 0;  // ohms
    double qind = 250.0; // inductor unloaded Q

    ElementTexts part;     // "cap", "ind" or "---"; element 1 is next to the load
    ElementTexts conn;     // "par" (shunt) or "ser" (series)
    ElementReals value{};  // pF for "cap", nH for "ind"

    std::string filename;  // path of the circuit file chosen in the save dialog
};

}  // namespace tarvo
