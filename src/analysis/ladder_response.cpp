#include "analysis/ladder_response.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>

#include "analysis/vector_width.h"
#include "text/number_text.h"

namespace tarvo {
namespace {

using extended = long double;

constexpr extended kRadiansPerNanosecondPerMhz = 0.0062831853071795864769L;  // 2π · 10^6 / 10^9
constexpr extended kNanoPerPico = 1e-3L;
constexpr double kDegreesPerRadian = 57.295779513082320877;
constexpr double kDecibelsPerBinaryDigit = 6.0205999132796239042;  // 20·log10(2)
// A chain is scaled by 2^-kRescaleBits whenever I has passed 2^kRescaleBits, so that V, I,
// their derivatives and |V + R_source·I|² all stay inside the range of a double. Watching
// I alone is enough: between two tests V grows only by Z·I, and I once more by Y·V, which
// stays far inside 2^(1024 - kRescaleBits) while |Z| and |Y·Z| stay below 2^700, as any
// real part's do.
constexpr int kRescaleBits = 256;
const extended kRescaleAbove = std::ldexp(1.0L, kRescaleBits);
const extended kRescaleFactor = std::ldexp(1.0L, -kRescaleBits);
// The extended chain tests its range before every kRangeCheckSections-th section only: an
// extended number reaches 2^16383, and 4 sections of parts below 2^700 ohms or siemens
// take I from 2^kRescaleBits to at most 2^(kRescaleBits + 8·701). The test costs as much
// as a section's arithmetic, and the x87 unit's throughput sets the pace of the chain.
constexpr int kRangeCheckSections = 4;

// (V, I) in extended precision on their way from the load to the source, at one
// frequency. ω times nanohenries is ohms; ω·10^-3 times picofarads is siemens. The real
// and imaginary parts are separate numbers so that the compiler keeps all four in x87
// registers across the loop.
struct Chain {
    extended omega;
    extended omegaPico;
    extended reciprocalOmega;
    extended vr, vi, ir, ii;
    int rescales = 0;

    bool currentabove() const { return std::fabs(ir) > kRescaleAbove || std::fabs(ii) > kRescaleAbove; }
    bool voltageabove() const { return std::fabs(vr) > kRescaleAbove || std::fabs(vi) > kRescaleAbove; }
    void scaledown() {
        vr *= kRescaleFactor;
        vi *= kRescaleFactor;
        ir *= kRescaleFactor;
        ii *= kRescaleFactor;
        ++rescales;
    }
};

template <PartKind Kind, typename Stage>
[[gnu::always_inline]] inline void seriesstep(Chain& c, const Stage& stage) {
    if constexpr (Kind == PartKind::Inductor) {  // V += (R + jX)·I, X = ωL
        const extended resistance = stage.lossOhms;
        const extended reactance = c.omega * stage.listedValue;
        c.vr += resistance * c.ir - reactance * c.ii;
        c.vi += resistance * c.ii + reactance * c.ir;
    } else {  // V += jX·I, X = -1/(ωC) = (-10^3/pF)·(1/ω)
        const extended reactance = stage.reactanceCoefficient * c.reciprocalOmega;
        c.vr -= reactance * c.ii;
        c.vi += reactance * c.ir;
    }
}

template <PartKind Kind, typename Stage>
[[gnu::always_inline]] inline void shuntstep(Chain& c, const Stage& stage) {
    if constexpr (Kind == PartKind::Capacitor) {  // I += jB·V, B = ωC
        const extended susceptance = c.omegaPico * stage.listedValue;
        c.ir -= susceptance * c.vi;
        c.ii += susceptance * c.vr;
    } else {  // I += Y·V, Y = 1/(R + jX) = (R − jX)/(R² + X²), X = ωL
        const extended resistance = stage.lossOhms;
        const extended reactance = c.omega * stage.listedValue;
        const extended reciprocalMagnitudeSquared = 1 / (resistance * resistance + reactance * reactance);
        const extended yr = resistance * reciprocalMagnitudeSquared;
        const extended yi = -reactance * reciprocalMagnitudeSquared;
        c.ir += yr * c.vr - yi * c.vi;
        c.ii += yr * c.vi + yi * c.vr;
    }
}

// Elements in order: a lone series element 1, then (shunt, series) sections, then a lone
// shunt element nelem. At the end V and I are both below 2^kRescaleBits.
template <PartKind ShuntKind, PartKind SeriesKind, typename Stage>
[[gnu::always_inline]] inline void runchain(Chain& c, const Stage* stage, const Stage* end, bool seriesFirst) {
    if (seriesFirst && stage != end) seriesstep<SeriesKind>(c, *stage++);
    int sectionsToCheck = 0;
    for (; end - stage >= 2; stage += 2) {
        if (--sectionsToCheck < 0) {
            while (c.currentabove()) c.scaledown();
            sectionsToCheck = kRangeCheckSections - 1;
        }
        shuntstep<ShuntKind>(c, stage[0]);
        seriesstep<SeriesKind>(c, stage[1]);
    }
    if (stage != end) shuntstep<ShuntKind>(c, *stage);
    while (c.currentabove() || c.voltageabove()) c.scaledown();
}

// The chain of the group delay: (V, I) and (V', I'), their derivatives by ω in rad/ns, in
// double, one frequency in each of Width vector lanes. Every lane rounds each step as a
// scalar double would, whatever the width.
template <int Width>
struct LaneType;
template <>
struct LaneType<2> {
    using type = double __attribute__((vector_size(16)));
};
template <>
struct LaneType<4> {
    using type = double __attribute__((vector_size(32)));
};
template <>
struct LaneType<8> {
    using type = double __attribute__((vector_size(64)));
};

template <int Width>
struct DelayChain {
    using Lanes = typename LaneType<Width>::type;
    Lanes omega;
    Lanes omegaPico;
    Lanes reciprocalOmega;
    Lanes vr, vi, ir, ii;      // V and I
    Lanes dvr, dvi, dir, dii;  // V' and I'

    // Scales down each lane whose I has passed 2^kRescaleBits; the delay is a ratio, so
    // the lanes need not count it. The sum of |I|² over the lanes is at least each lane's,
    // so one test on it tells whether any lane needs it: cheaper than comparing lanes,
    // which the compiler spreads out lane by lane.
    [[gnu::always_inline]] void keepinrange() {
        const Lanes power = ir * ir + ii * ii;
        double total = 0;
        for (int lane = 0; lane < Width; ++lane) total += power[lane];
        const double limit = static_cast<double>(kRescaleAbove * kRescaleAbove);
        if (!(total > limit)) return;
        const Lanes factor = power > limit ? Lanes{} + static_cast<double>(kRescaleFactor) : Lanes{} + 1.0;
        vr *= factor;
        vi *= factor;
        ir *= factor;
        ii *= factor;
        dvr *= factor;
        dvi *= factor;
        dir *= factor;
        dii *= factor;
    }
};

template <PartKind Kind, int Width, typename Stage>
[[gnu::always_inline]] inline void seriesstep(DelayChain<Width>& c, const Stage& stage) {
    using Lanes = typename DelayChain<Width>::Lanes;
    c.keepinrange();
    if constexpr (Kind == PartKind::Inductor) {
        // Z = R + jX, X = ωL, Z' = jL: V' += jL·I + Z·I', V += Z·I
        const double resistance = stage.lossOhms;
        const Lanes reactance = c.omega * stage.listedValue;
        const double slope = stage.derivativeCoefficient;
        c.dvr += -slope * c.ii + (resistance * c.dir - reactance * c.dii);
        c.dvi += slope * c.ir + (resistance * c.dii + reactance * c.dir);
        c.vr += resistance * c.ir - reactance * c.ii;
        c.vi += resistance * c.ii + reactance * c.ir;
    } else {
        // Z = jX, X = -10^3/(ω·pF), Z' = -jX/ω: V' += Z'·I + Z·I' = jX·(I' − I/ω), V += jX·I
        const Lanes reactance = stage.reactanceCoefficientDouble * c.reciprocalOmega;
        const Lanes slopeReal = c.dir - c.ir * c.reciprocalOmega;
        const Lanes slopeImaginary = c.dii - c.ii * c.reciprocalOmega;
        c.dvr += -reactance * slopeImaginary;
        c.dvi += reactance * slopeReal;
        c.vr += -reactance * c.ii;
        c.vi += reactance * c.ir;
    }
}

template <PartKind Kind, int Width, typename Stage>
[[gnu::always_inline]] inline void shuntstep(DelayChain<Width>& c, const Stage& stage) {
    using Lanes = typename DelayChain<Width>::Lanes;
    if constexpr (Kind == PartKind::Capacitor) {
        // Y = jB, B = ωC, Y' = jC: I' += jC·V + jB·V', I += jB·V
        const Lanes susceptance = c.omegaPico * stage.listedValue;
        const double slope = stage.derivativeCoefficient;
        c.dir += -slope * c.vi + -susceptance * c.dvi;
        c.dii += slope * c.vr + susceptance * c.dvr;
        c.ir += -susceptance * c.vi;
        c.ii += susceptance * c.vr;
    } else {
        // Y = 1/(R + jωL), Y' = -jL·Y²: (Y·V)' = Y·(V' − jL·Y·V), reusing Y·V
        const double resistance = stage.lossOhms;
        const Lanes reactance = c.omega * stage.listedValue;
        const Lanes reciprocalMagnitudeSquared = 1 / (resistance * resistance + reactance * reactance);
        const Lanes yr = resistance * reciprocalMagnitudeSquared;
        const Lanes yi = -reactance * reciprocalMagnitudeSquared;
        const Lanes currentReal = yr * c.vr - yi * c.vi;
        const Lanes currentImaginary = yr * c.vi + yi * c.vr;
        const double slope = stage.derivativeCoefficient;
        const Lanes restReal = c.dvr + slope * currentImaginary;
        const Lanes restImaginary = c.dvi - slope * currentReal;
        c.dir += yr * restReal - yi * restImaginary;
        c.dii += yr * restImaginary + yi * restReal;
        c.ir += currentReal;
        c.ii += currentImaginary;
    }
}

template <PartKind ShuntKind, PartKind SeriesKind, int Width, typename Stage>
[[gnu::always_inline]] inline void runchain(DelayChain<Width>& c, const Stage* stage, const Stage* end,
                                            bool seriesFirst) {
    if (seriesFirst && stage != end) seriesstep<SeriesKind>(c, *stage++);
    for (; end - stage >= 2; stage += 2) {
        shuntstep<ShuntKind>(c, stage[0]);
        seriesstep<SeriesKind>(c, stage[1]);
    }
    if (stage != end) shuntstep<ShuntKind>(c, *stage);
}

// The chain for the kinds in the shunt and series positions.
template <typename AnyChain, typename Stage>
[[gnu::always_inline]] inline void runchain(AnyChain& c, const Stage* begin, const Stage* end, bool seriesFirst,
                                            PartKind shuntKind, PartKind seriesKind) {
    constexpr auto capacitor = PartKind::Capacitor;
    constexpr auto inductor = PartKind::Inductor;
    if (shuntKind == capacitor && seriesKind == inductor) {
        runchain<capacitor, inductor>(c, begin, end, seriesFirst);
    } else if (shuntKind == inductor && seriesKind == capacitor) {
        runchain<inductor, capacitor>(c, begin, end, seriesFirst);
    } else if (shuntKind == capacitor) {
        runchain<capacitor, capacitor>(c, begin, end, seriesFirst);
    } else {
        runchain<inductor, inductor>(c, begin, end, seriesFirst);
    }
}

// What the delay chain needs of a ladder and where its answers go.
template <typename Stage>
struct DelayJob {
    const double* frequenciesMhz;
    std::size_t count;
    ResponsePoint* points;
    const Stage* begin;
    const Stage* end;
    bool seriesFirst;
    PartKind shuntKind;
    PartKind seriesKind;
    double sourceOhms;
    double loadOhms;
};

// τ = Im(D'/D) = Im(D'·conj(D)) / |D|² into points[n].groupDelayNs, Width frequencies at a
// time; the last group repeats its last frequency in the lanes it does not fill. Lanes go
// in and out through arrays: element-wise writes into a 64-byte vector gave wrong lanes
// with GCC 12 at -O3 (right at -O2 or with -fno-tree-slp-vectorize).
template <int Width, typename Stage>
[[gnu::always_inline]] inline void delays(const DelayJob<Stage>& job) {
    using Lanes = typename DelayChain<Width>::Lanes;
    for (std::size_t first = 0; first < job.count; first += Width) {
        alignas(sizeof(Lanes)) double values[Width];
        for (std::size_t lane = 0; lane < Width; ++lane) {
            const std::size_t n = std::min(first + lane, job.count - 1);
            values[lane] = static_cast<double>(kRadiansPerNanosecondPerMhz * job.frequenciesMhz[n]);
        }
        Lanes omega;
        std::memcpy(&omega, values, sizeof omega);
        const Lanes zero{};
        DelayChain<Width> c{omega, omega * static_cast<double>(kNanoPerPico), 1 / omega, zero + job.loadOhms, zero,
                            zero + 1, zero, zero, zero, zero, zero};
        runchain(c, job.begin, job.end, job.seriesFirst, job.shuntKind, job.seriesKind);
        const double source = job.sourceOhms;
        const Lanes dr = c.vr + source * c.ir;
        const Lanes di = c.vi + source * c.ii;
        const Lanes derivativeReal = c.dvr + source * c.dir;
        const Lanes derivativeImaginary = c.dvi + source * c.dii;
        const Lanes delay = (derivativeImaginary * dr - derivativeReal * di) / (dr * dr + di * di);
        std::memcpy(values, &delay, sizeof values);
        for (std::size_t lane = 0; lane < Width && first + lane < job.count; ++lane) {
            job.points[first + lane].groupDelayNs = values[lane];
        }
    }
}

template <typename Stage>
[[gnu::target("avx512f,avx512dq")]] void delays8(const DelayJob<Stage>& job) {
    delays<8>(job);
}
template <typename Stage>
[[gnu::target("avx2")]] void delays4(const DelayJob<Stage>& job) {
    delays<4>(job);
}
template <typename Stage>
void delays2(const DelayJob<Stage>& job) {
    delays<2>(job);
}

}  // namespace

LadderResponse::LadderResponse(const Ladder& ladder)
    : sourceOhms_(ladder.sourceOhms),
      loadOhms_(ladder.loadOhms),
      availablePowerDb_(static_cast<double>(10 * std::log10(4 * sourceOhms_ * loadOhms_))) {
    if (!ladder.parts.empty()) seriesFirst_ = !ladder.parts.front().shunt;
    bool seenShunt = false;
    bool seenSeries = false;
    for (std::size_t k = 0; k < ladder.parts.size(); ++k) {
        const LadderPart& part = ladder.parts[k];
        const bool shuntPosition = seriesFirst_ == (k % 2 == 1);
        PartKind& positionKind = part.shunt ? shuntKind_ : seriesKind_;
        bool& seen = part.shunt ? seenShunt : seenSeries;
        if (part.shunt != shuntPosition || (seen && part.kind != positionKind)) {
            throw AnalysisError(
                "The analysis needs alternating shunt and series parts of one kind each");
        }
        positionKind = part.kind;
        seen = true;
        const double value = part.listedValue;
        if (part.kind == PartKind::Inductor) {
            stages_.push_back({value, part.lossOhms, value, 0, 0});
        } else {
            const extended reactanceCoefficient = -1000 / static_cast<extended>(value);
            stages_.push_back({value, 0, static_cast<double>(value * kNanoPerPico), reactanceCoefficient,
                               static_cast<double>(reactanceCoefficient)});
        }
        if (part.shunt == (part.kind == PartKind::Inductor)) blocksDirectCurrent_ = true;
    }
}

void LadderResponse::checkfrequency(double frequencyMhz) const {
    if (!std::isfinite(frequencyMhz) || frequencyMhz < 0) {
        throw AnalysisError("The frequency must be 0 MHz or above");
    }
    if (frequencyMhz == 0 && blocksDirectCurrent_) {
        throw AnalysisError("A high-pass ladder has no response at 0 MHz");
    }
}

void LadderResponse::evaluate(const double* frequenciesMhz, std::size_t count, ResponsePoint* points) const {
    const Stage* begin = stages_.data();
    const Stage* end = begin + stages_.size();

    // S21, its phase and S11 from the extended chain, one frequency at a time. D = V +
    // R_source·I and V − R_source·I are formed in extended precision; the rescaling keeps
    // them and |D|² inside double range, where the logarithms run.
    for (std::size_t n = 0; n < count; ++n) {
        const double frequencyMhz = frequenciesMhz[n];
        const extended omega = kRadiansPerNanosecondPerMhz * frequencyMhz;
        Chain c{omega, omega * kNanoPerPico, 1 / omega, loadOhms_, 0, 1, 0};
        runchain(c, begin, end, seriesFirst_, shuntKind_, seriesKind_);
        const std::complex<double> denominator(static_cast<double>(c.vr + sourceOhms_ * c.ir),
                                               static_cast<double>(c.vi + sourceOhms_ * c.ii));
        const std::complex<double> reflected(static_cast<double>(c.vr - sourceOhms_ * c.ir),
                                             static_cast<double>(c.vi - sourceOhms_ * c.ii));
        const double denominatorPower = std::norm(denominator);
        ResponsePoint& point = points[n];
        point.frequencyMhz = frequencyMhz;
        point.s21Db = availablePowerDb_ - 10 * std::log10(denominatorPower) -
                      c.rescales * (kRescaleBits * kDecibelsPerBinaryDigit);
        // S21 has the phase of conj(D); 0 − Im(D) keeps a real negative D at +180 degrees.
        point.s21Degrees = std::atan2(0.0 - denominator.imag(), denominator.real()) * kDegreesPerRadian;
        point.s11Db = 10 * std::log10(std::norm(reflected) / denominatorPower);
    }

    const DelayJob<Stage> job{frequenciesMhz, count, points, begin, end, seriesFirst_, shuntKind_, seriesKind_,
                              static_cast<double>(sourceOhms_), static_cast<double>(loadOhms_)};
    // One or two frequencies fill the SSE2 lanes; wider vectors would only repeat them.
    switch (count <= 2 ? 2 : vectorlanes()) {
        case 8: delays8(job); break;
        case 4: delays4(job); break;
        default: delays2(job); break;
    }

    for (std::size_t n = 0; n < count; ++n) {
        if (!std::isfinite(points[n].s21Db) || !std::isfinite(points[n].groupDelayNs)) {
            throw AnalysisError("The response at " + formatgeneral(points[n].frequencyMhz) +
                                " MHz is beyond the range of numbers");
        }
    }
}

ResponsePoint LadderResponse::at(double frequencyMhz) const {
    checkfrequency(frequencyMhz);
    ResponsePoint point;
    evaluate(&frequencyMhz, 1, &point);
    return point;
}

std::vector<ResponsePoint> LadderResponse::at(const std::vector<double>& frequenciesMhz) const {
    for (double frequencyMhz : frequenciesMhz) checkfrequency(frequencyMhz);
    std::vector<ResponsePoint> points(frequenciesMhz.size());
    evaluate(frequenciesMhz.data(), frequenciesMhz.size(), points.data());
    return points;
}

ResponsePoint responseat(const Ladder& ladder, double frequencyMhz) {
    return LadderResponse(ladder).at(frequencyMhz);
}

}  // namespace tarvo
