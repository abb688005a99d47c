// The ladder as a two-port: small ladders against the scattering parameters of circuit
// theory, worked out from impedances and voltage dividers rather than chain matrices,
// and designed ladders against the closed forms of their prototypes:
//   Butterworth |S21|² = 1 / (1 + x^(2N)), Chebyshev |S21|² = 1 / (1 + ε²·T_N(x)²),
// where |S21|² is the transducer gain between the source and load resistances. Referenced
// to the load resistance at both ports, the transducer gain follows from the matrix as
//   G_T = |S21|²·(1 − |Γs|²) / |1 − S11·Γs|²,   Γs = (R_source − Z0) / (R_source + Z0),
// the textbook gain of a two-port driven from a mismatched source into a matched load.
#include "analysis/two_port.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/frequency_sweep.h"
#include "support/designed_ladder.h"

namespace tarvo {
namespace {

using complex = std::complex<double>;
using testing::designedladder;
using testing::DesignInput;

complex fromfigures(const ScatteringParameter& s) {
    return std::polar(std::pow(10.0, s.db / 20), s.degrees * M_PI / 180);
}

// ---- small ladders against circuit theory -----------------------------------------------

constexpr double kFrequencyMhz = 10;
constexpr double kOmega = 2 * M_PI * kFrequencyMhz * 1e6;
constexpr double kReferenceOhms = 50;
constexpr double kPicofarads = 100;
constexpr double kNanohenries = 250;
constexpr double kLossOhms = 2;

struct Expected {
    complex s11, s21, s12, s22;
};

struct SmallRow {
    const char* name;
    std::vector<Branch> parts;  // element 1, at the load (port 2), first
    std::function<Expected()> expected;
};

void PrintTo(const SmallRow& row, std::ostream* out) { *out << row.name; }

const complex kInductorOhms(kLossOhms, kOmega * kNanohenries * 1e-9);
const complex kCapacitorOhms(0, -1 / (kOmega * kPicofarads * 1e-12));

complex parallel(complex a, complex b) { return a * b / (a + b); }
complex reflection(complex z) { return (z - kReferenceOhms) / (z + kReferenceOhms); }

// A lone part in series with impedance z: S11 = S22 = z/(z + 2Z0), S21 = S12 = 2Z0/(z + 2Z0).
Expected seriespart(complex z) {
    const complex s21 = 2 * kReferenceOhms / (z + 2 * kReferenceOhms);
    return {z / (z + 2 * kReferenceOhms), s21, s21, z / (z + 2 * kReferenceOhms)};
}

// A lone part to ground with impedance z: y = Z0/z, S11 = S22 = −y/(2 + y), S21 = S12 = 2/(2 + y).
Expected shuntpart(complex z) {
    const complex y = kReferenceOhms / z;
    return {-y / (2.0 + y), 2.0 / (2.0 + y), 2.0 / (2.0 + y), -y / (2.0 + y)};
}

// An L section: zPort1 in series at port 1, zPort2 to ground at port 2. Each reflection
// comes from the impedance seen into its port with Z0 on the other; S21 = 2·V2/E from the
// voltage divider of a source E with Z0.
Expected lsection(complex zPort1, complex zPort2) {
    const complex loadSide = parallel(zPort2, kReferenceOhms);
    const complex s21 = 2.0 * loadSide / (kReferenceOhms + zPort1 + loadSide);
    return {reflection(zPort1 + loadSide), s21, s21, reflection(parallel(zPort2, zPort1 + kReferenceOhms))};
}

const Branch kShuntCapacitor = lonebranch(PartKind::Capacitor, true, kPicofarads, 0);
const Branch kSeriesCapacitor = lonebranch(PartKind::Capacitor, false, kPicofarads, 0);
const Branch kShuntInductor = lonebranch(PartKind::Inductor, true, kNanohenries, kLossOhms);
const Branch kSeriesInductor = lonebranch(PartKind::Inductor, false, kNanohenries, kLossOhms);

const SmallRow kSmall[] = {
    {"shunt_capacitor", {kShuntCapacitor}, [] { return shuntpart(kCapacitorOhms); }},
    {"series_capacitor", {kSeriesCapacitor}, [] { return seriespart(kCapacitorOhms); }},
    {"lossy_shunt_inductor", {kShuntInductor}, [] { return shuntpart(kInductorOhms); }},
    {"lossy_series_inductor", {kSeriesInductor}, [] { return seriespart(kInductorOhms); }},
    // Element 1 sits at port 2: the shunt capacitor at the load, the inductor at the source.
    {"low_pass_section_shunt_part_at_the_load",
     {kShuntCapacitor, kSeriesInductor},
     [] { return lsection(kInductorOhms, kCapacitorOhms); }},
    {"high_pass_section_shunt_part_at_the_load",
     {kShuntInductor, kSeriesCapacitor},
     [] { return lsection(kCapacitorOhms, kInductorOhms); }},
    // Reversed, the section swaps its ports: S11 and S22 trade places.
    {"low_pass_section_series_part_at_the_load",
     {kSeriesInductor, kShuntCapacitor},
     [] {
         const Expected e = lsection(kInductorOhms, kCapacitorOhms);
         return Expected{e.s22, e.s21, e.s12, e.s11};
     }},
    {"no_parts_is_a_through_line", {}, [] { return Expected{0.0, 1.0, 1.0, 0.0}; }},
};

class TwoPortSmallLadder : public ::testing::TestWithParam<SmallRow> {};

TEST_P(TwoPortSmallLadder, MatchesCircuitTheory) {
    Ladder ladder;
    ladder.branches = GetParam().parts;
    const TwoPortPoint point = twoportsweep(ladder, {kFrequencyMhz}, kReferenceOhms).at(0);
    const Expected expected = GetParam().expected();
    EXPECT_EQ(point.frequencyMhz, kFrequencyMhz);
    const std::pair<const char*, std::pair<ScatteringParameter, complex>> parameters[] = {
        {"S11", {point.s11, expected.s11}},
        {"S21", {point.s21, expected.s21}},
        {"S12", {point.s12, expected.s12}},
        {"S22", {point.s22, expected.s22}},
    };
    for (const auto& [name, pair] : parameters) {
        const auto& [actual, wanted] = pair;
        if (wanted == 0.0) {
            EXPECT_EQ(actual.db, -std::numeric_limits<double>::infinity()) << name;
            continue;
        }
        EXPECT_NEAR(actual.db, 20 * std::log10(std::abs(wanted)), 1e-10) << name;
        EXPECT_NEAR(actual.degrees, std::arg(wanted) * 180 / M_PI, 1e-10) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TwoPortSmallLadder, ::testing::ValuesIn(kSmall),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- designed ladders -----------------------------------------------------------------

struct DesignRow {
    DesignInput design;
    int elementCount;
    double rippleDb;  // 0: Butterworth
};

void PrintTo(const DesignRow& row, std::ostream* out) { *out << row.design.name; }

constexpr double kCutoffMhz = 10;  // every row's entered 3 dB cutoff

const DesignRow kDesigns[] = {
    {{"butterworth_5_shunt_first_low_pass", "5", "0", true, true, {}}, 5, 0},
    {{"butterworth_4_series_first_high_pass", "4", "0", false, false, {}}, 4, 0},
    {{"chebyshev_4_even_shunt_first_low_pass", "4", "0.5", true, true, {}}, 4, 0.5},
    {{"chebyshev_6_even_series_first_low_pass", "6", "1", false, true, {}}, 6, 1},
    {{"chebyshev_7_odd_series_first_high_pass", "7", "0.5", false, false, {}}, 7, 0.5},
    {{"chebyshev_8_even_shunt_first_high_pass_75_ohms", "8", "0.1", true, false, {}, "10", "75"}, 8, 0.1},
    {{"chebyshev_60_even_largest_low_pass", "60", "0.01", true, true, {}}, 60, 0.01},
    {{"chebyshev_5_q_50_shunt_first_low_pass", "5", "0.1", true, true, 50.0L}, 5, 0.1},
    {{"chebyshev_4_q_50_series_first_high_pass", "4", "0.5", false, false, 50.0L}, 4, 0.5},
};

bool lossless(const DesignRow& row) { return !row.design.inductorQ; }

// The transducer gain of the closed form, in dB.
double closedformgaindb(const DesignRow& row, double frequencyMhz) {
    const int n = row.elementCount;
    if (row.rippleDb == 0) {
        const double x = row.design.lowpass ? frequencyMhz / kCutoffMhz : kCutoffMhz / frequencyMhz;
        return -10 * std::log10(1 + std::pow(x, 2 * n));
    }
    const double epsilonSquared = std::pow(10.0, row.rippleDb / 10) - 1;
    const double ratio = std::cosh(std::acosh(1 / std::sqrt(epsilonSquared)) / n);
    const double edgeMhz = row.design.lowpass ? kCutoffMhz / ratio : kCutoffMhz * ratio;
    const double x = row.design.lowpass ? frequencyMhz / edgeMhz : edgeMhz / frequencyMhz;
    const double t = x <= 1 ? std::cos(n * std::acos(x)) : std::cosh(n * std::acosh(x));
    return -10 * std::log10(1 + epsilonSquared * t * t);
}

class TwoPortDesign : public ::testing::TestWithParam<DesignRow> {
protected:
    void SetUp() override {
        ladder = designedladder(GetParam().design);
        SweepSpan span = defaultspan(ladder, FrequencyScale::Linear, 301);
        if (span.startMhz == 0) span.startMhz = 0.01;
        points = twoportsweep(ladder, sweepfrequencies(span), ladder.loadOhms);
    }

    Ladder ladder;
    std::vector<TwoPortPoint> points;
};

TEST_P(TwoPortDesign, IsReciprocal) {
    for (const TwoPortPoint& p : points) {
        EXPECT_NEAR(p.s12.db, p.s21.db, 1e-9 + 1e-12 * std::fabs(p.s21.db)) << p.frequencyMhz << " MHz";
        EXPECT_NEAR(p.s12.degrees, p.s21.degrees, 1e-9) << p.frequencyMhz << " MHz";
    }
}

// Passive at both ports; lossless ladders reflect exactly what they do not pass.
TEST_P(TwoPortDesign, ConservesOrLosesPowerAtBothPorts) {
    for (const TwoPortPoint& p : points) {
        const double port1 = std::norm(fromfigures(p.s11)) + std::norm(fromfigures(p.s21));
        const double port2 = std::norm(fromfigures(p.s22)) + std::norm(fromfigures(p.s12));
        if (lossless(GetParam())) {
            EXPECT_NEAR(port1, 1, 1e-12) << p.frequencyMhz << " MHz";
            EXPECT_NEAR(port2, 1, 1e-12) << p.frequencyMhz << " MHz";
        } else {
            EXPECT_LT(port1, 1) << p.frequencyMhz << " MHz";
            EXPECT_LT(port2, 1) << p.frequencyMhz << " MHz";
        }
    }
}

// The Chebyshev prototype takes β from ripple / 8.68589 where the theory has
// ripple / (20 / ln 10): the designs agree with the closed forms to about 2e-7 dB.
class TwoPortLosslessDesign : public TwoPortDesign {};

TEST_P(TwoPortLosslessDesign, GivesTheClosedFormTransducerGainFromTheMismatchedSource) {
    const double sourceReflection = (ladder.sourceOhms - ladder.loadOhms) / (ladder.sourceOhms + ladder.loadOhms);
    for (const TwoPortPoint& p : points) {
        const complex s11 = fromfigures(p.s11);
        const double gain = std::norm(fromfigures(p.s21)) * (1 - sourceReflection * sourceReflection) /
                            std::norm(1.0 - s11 * sourceReflection);
        const double expectedDb = closedformgaindb(GetParam(), p.frequencyMhz);
        EXPECT_NEAR(10 * std::log10(gain), expectedDb, 1e-6 + 1e-9 * std::fabs(expectedDb))
            << p.frequencyMhz << " MHz";
    }
}

std::string designname(const ::testing::TestParamInfo<DesignRow>& info) { return info.param.design.name; }

std::vector<DesignRow> losslessdesigns() {
    std::vector<DesignRow> rows;
    for (const DesignRow& row : kDesigns) {
        if (lossless(row)) rows.push_back(row);
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Designs, TwoPortDesign, ::testing::ValuesIn(kDesigns), designname);
// The closed forms hold for lossless ladders.
INSTANTIATE_TEST_SUITE_P(Designs, TwoPortLosslessDesign, ::testing::ValuesIn(losslessdesigns()), designname);

// ---- what cannot be analysed ----------------------------------------------------------

struct RefusedRow {
    const char* name;
    bool highpass;
    std::vector<double> frequenciesMhz;
    double referenceOhms;
    const char* message;
};

const RefusedRow kRefused[] = {
    {"reference_zero", false, {10}, 0, "The reference impedance must be above 0 ohms"},
    {"reference_negative", false, {10}, -50, "The reference impedance must be above 0 ohms"},
    {"reference_not_a_number", false, {10}, std::nan(""), "The reference impedance must be above 0 ohms"},
    {"frequency_negative", false, {10, -1}, 50, "The frequency must be 0 MHz or above"},
    {"frequency_infinite", false, {std::numeric_limits<double>::infinity()}, 50,
     "The frequency must be 0 MHz or above"},
    {"high_pass_at_zero", true, {10, 0}, 50, "A high-pass ladder has no response at 0 MHz"},
};

class TwoPortRefused : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(TwoPortRefused, SaysWhy) {
    const RefusedRow& row = GetParam();
    const Ladder ladder = designedladder({"five", "5", "0.1", true, !row.highpass, {}});
    try {
        twoportsweep(ladder, row.frequenciesMhz, row.referenceOhms);
        FAIL() << "accepted";
    } catch (const AnalysisError& error) {
        EXPECT_EQ(error.message(), row.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TwoPortRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// A low pass passes direct current: at 0 MHz a lossless one is a through line.
TEST(TwoPortZeroFrequency, LowPassIsAThroughLineWhenLossless) {
    const Ladder ladder = designedladder({"butterworth", "5", "0", true, true, {}});
    const TwoPortPoint p = twoportsweep(ladder, {0}, ladder.loadOhms).at(0);
    EXPECT_EQ(p.s21.db, 0);
    EXPECT_EQ(p.s21.degrees, 0);
    EXPECT_EQ(p.s11.db, -std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace tarvo
