// The tolerance analysis against the single-design figures (measuremask) of each trial's
// values, and its results: yield, percentiles, envelope, advice, threads, cancel, refusals.
#include "analysis/tolerance_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "analysis/ladder_response.h"
#include "analysis/standard_values.h"
#include "analysis/tolerance_kernel.h"
#include "analysis/tolerance_plan.h"
#include "analysis/vector_width.h"
#include "support/designed_ladder.h"
#include "support/engine_lanes.h"
#include "support/lone_parts.h"

namespace tarvo {
namespace {

using testing::lonekind;
using testing::lonevalue;
using testing::setlonevalue;

using testing::designedladder;
using testing::DesignInput;

// The accuracy the analysis states for each trial's figures.
constexpr double kFigureToleranceDb = 0.001;
constexpr double kCutoffRelativeTolerance = 1e-6;
constexpr double kWilsonZ = 1.959963984540054;

// The benchmark's design: 7-element 0.1 dB Chebyshev low pass, 10 MHz, 50 ohms, Q 250.
Ladder sevenelementladder() {
    return designedladder({"chebyshev_7", "7", "0.1", true, true, 250.0L});
}

ToleranceSettings settingsof(double capacitorPercent, double inductorPercent, std::int64_t trials,
                             ToleranceDistribution distribution = ToleranceDistribution::Uniform) {
    ToleranceSettings s;
    s.capacitorTolerancePercent = capacitorPercent;
    s.inductorTolerancePercent = inductorPercent;
    s.trials = trials;
    s.distribution = distribution;
    s.seed = 77;
    return s;
}

// Mask entries with one figure given.
MaskEntries passlossat(double db) {
    MaskEntries entries;
    entries.passLossMaxDb = db;
    return entries;
}
MaskEntries stopedgeat(double mhz) {
    MaskEntries entries;
    entries.stopEdgeMhz = mhz;
    return entries;
}
MaskEntries stopattenuationat(double db) {
    MaskEntries entries;
    entries.stopAttenuationMinDb = db;
    return entries;
}
MaskEntries returnlossat(double db) {
    MaskEntries entries;
    entries.returnLossMinDb = db;
    return entries;
}

SweepSpan smallspan(const Ladder& ladder) {
    return defaultspan(ladder, FrequencyScale::Linear, 41);
}

struct EngineRow {
    const char* name;
    DesignInput design;
    StandardValueChoice series;
    MaskEntries entries;
    ToleranceDistribution distribution;
    double capacitorPercent;
    double inductorPercent;
    std::int64_t trials;
    std::optional<ParasiticModel> parasitics = std::nullopt;  // the parts as built
};

void PrintTo(const EngineRow& row, std::ostream* out) {
    *out << row.name;
}

const EngineRow kEngine[] = {
    {"chebyshev_7_low_pass_uniform_5", {"c7", "7", "0.1", true, true, 250.0L}, {}, {},
     ToleranceDistribution::Uniform, 5, 5, 96},
    {"chebyshev_5_high_pass_gaussian_10_return_loss_limit", {"c5", "5", "0.5", true, false, 100.0L}, {},
     returnlossat(12), ToleranceDistribution::Gaussian, 10, 10, 96},
    {"butterworth_4_series_first_lossless", {"b4", "4", "0", false, true, {}}, {}, {},
     ToleranceDistribution::Uniform, 2, 8, 64},
    {"chebyshev_6_standard_values_e12_e24", {"c6", "6", "0.2", false, false, 250.0L},
     {ESeries::E12, ESeries::E24}, {}, ToleranceDistribution::Uniform, 5, 5, 64},
    {"chebyshev_20_low_pass_uniform_20", {"c20", "20", "0.1", true, true, 250.0L}, {},
     stopedgeat(13), ToleranceDistribution::Uniform, 20, 20, 24},
    {"chebyshev_3_one_decibel_tight_stop_edge", {"c3", "3", "1", true, true, 50.0L}, {},
     stopedgeat(10.5), ToleranceDistribution::Gaussian, 3, 3, 96},
    // Real parts at 10 MHz (self-resonances near 100 MHz), the parasitics fixed, the values
    // drawn: shunt capacitors as resonators beside their node's capacitance, series
    // inductors as tanks; in the high pass series capacitors and shunt tanks.
    {"chebyshev_7_low_pass_every_parasitic", {"c7", "7", "0.1", true, true, 250.0L}, {}, {},
     ToleranceDistribution::Uniform, 5, 5, 64, ParasiticModel{200.0L, 5, 2, 10}},
    {"chebyshev_5_series_first_high_pass_every_parasitic", {"c5", "5", "0.5", false, false, 100.0L}, {},
     returnlossat(8), ToleranceDistribution::Gaussian, 5, 5, 64, ParasiticModel{200.0L, 5, 2, 10}},
};

class EngineFigures : public ::testing::TestWithParam<EngineRow> {
protected:
    Ladder nominal() const {
        const Ladder ideal = designedladder(GetParam().design);
        Ladder ladder = GetParam().series.anychosen() ? standardladder(ideal, GetParam().series) : ideal;
        ladder.parasitics = GetParam().parasitics;
        return ladder;
    }
    RequirementMask mask() const { return *defaultmask(designedladder(GetParam().design), GetParam().entries); }
    ToleranceSettings settings() const {
        const EngineRow& row = GetParam();
        return settingsof(row.capacitorPercent, row.inductorPercent, row.trials, row.distribution);
    }
};

// How far inside its limit each judged figure is; pass and fail may differ only within
// the stated accuracy of a limit.
bool nearalimit(const MaskFigures& figures, const RequirementMask& mask) {
    const MaskVerdict verdict = judgemask(figures, mask);
    bool near = std::fabs(verdict.passbandLoss.marginDb) <= kFigureToleranceDb ||
                std::fabs(verdict.stopbandAttenuation.marginDb) <= kFigureToleranceDb;
    if (verdict.returnLoss) near = near || std::fabs(verdict.returnLoss->marginDb) <= kFigureToleranceDb;
    return near;
}

TEST_P(EngineFigures, EqualMeasureMaskForEachTrialsValues) {
    const Ladder ladder = nominal();
    const RequirementMask m = mask();
    const ToleranceSettings s = settings();
    const ToleranceResult result = runtolerance(ladder, m, s, smallspan(ladder));
    ASSERT_EQ(result.trials.size(), static_cast<std::size_t>(s.trials));
    int passed = 0;
    for (std::int64_t trial = 1; trial <= s.trials; ++trial) {
        const MaskFigures expected = measuremask(trialladder(ladder, s, trial), m);
        const TrialOutcome& outcome = result.trials[static_cast<std::size_t>(trial - 1)];
        const MaskFigures& got = outcome.figures;
        SCOPED_TRACE("trial " + std::to_string(trial));
        EXPECT_NEAR(got.passbandLossDb, expected.passbandLossDb, kFigureToleranceDb);
        EXPECT_NEAR(got.stopbandAttenuationDb, expected.stopbandAttenuationDb, kFigureToleranceDb);
        EXPECT_NEAR(got.returnLossMinDb, expected.returnLossMinDb, kFigureToleranceDb);
        ASSERT_EQ(got.cutoff3dbMhz.has_value(), expected.cutoff3dbMhz.has_value());
        if (expected.cutoff3dbMhz) {
            EXPECT_NEAR(*got.cutoff3dbMhz, *expected.cutoff3dbMhz, kCutoffRelativeTolerance * *expected.cutoff3dbMhz);
        }
        if (!nearalimit(expected, m)) {
            EXPECT_EQ(outcome.pass, judgemask(expected, m).pass);
        }
        passed += outcome.pass;
    }
    EXPECT_EQ(result.passed, passed);
    EXPECT_EQ(result.yield, static_cast<double>(passed) / static_cast<double>(s.trials));
}

// Every vector width this processor runs gives the same figures, bit for bit: each lane
// rounds as a scalar double does.
TEST_P(EngineFigures, AreTheSameInEveryVectorWidth) {
    const Ladder ladder = nominal();
    const ToleranceSettings s = settings();
    const EnginePlan plan = makeengineplan(ladder, mask(), std::max(s.capacitorTolerancePercent, s.inductorTolerancePercent) / 100,
                                           {ladder.cutoffMhz, 2 * ladder.cutoffMhz});
    const auto measure = [&](int lanes) { return testing::measurebylanes(plan, ladder, s, lanes); };
    const std::vector<tarvo::EngineFigures> narrow = measure(2);
    for (int lanes : {4, 8}) {
        if (lanes > vectorlanes()) continue;
        const std::vector<tarvo::EngineFigures> wide = measure(lanes);
        for (std::size_t i = 0; i < narrow.size(); ++i) {
            SCOPED_TRACE(std::to_string(lanes) + " lanes, trial " + std::to_string(i + 1));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(wide[i].passbandLossDb), std::bit_cast<std::uint64_t>(narrow[i].passbandLossDb));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(wide[i].cutoff3dbMhz), std::bit_cast<std::uint64_t>(narrow[i].cutoff3dbMhz));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(wide[i].stopbandAttenuationDb),
                      std::bit_cast<std::uint64_t>(narrow[i].stopbandAttenuationDb));
            EXPECT_EQ(std::bit_cast<std::uint64_t>(wide[i].returnLossMinDb), std::bit_cast<std::uint64_t>(narrow[i].returnLossMinDb));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, EngineFigures, ::testing::ValuesIn(kEngine),
                         [](const auto& info) { return std::string(info.param.name); });

// With parasitics and tolerances near zero, every trial has the single design's figures as
// built (measuremask of the nominal ladder with its parasitics), which are not the figures
// of the same values without them.
TEST(ToleranceWithParasitics, NearZeroTolerancesGiveTheSingleDesignsFigures) {
    Ladder ladder = sevenelementladder();
    ladder.parasitics = ParasiticModel{200.0L, 5, 2, 10};
    const RequirementMask m = *defaultmask(ladder, stopedgeat(14));
    const MaskFigures single = measuremask(ladder, m);
    const MaskFigures withoutParasitics = measuremask(sevenelementladder(), m);
    EXPECT_GT(std::fabs(single.passbandLossDb - withoutParasitics.passbandLossDb) +
                  std::fabs(single.stopbandAttenuationDb - withoutParasitics.stopbandAttenuationDb),
              0.1);
    const ToleranceResult result = runtolerance(ladder, m, settingsof(1e-9, 1e-9, 16), smallspan(ladder));
    for (const TrialOutcome& outcome : result.trials) {
        EXPECT_NEAR(outcome.figures.passbandLossDb, single.passbandLossDb, kFigureToleranceDb);
        EXPECT_NEAR(outcome.figures.stopbandAttenuationDb, single.stopbandAttenuationDb, kFigureToleranceDb);
        EXPECT_NEAR(outcome.figures.returnLossMinDb, single.returnLossMinDb, kFigureToleranceDb);
        ASSERT_TRUE(outcome.figures.cutoff3dbMhz && single.cutoff3dbMhz);
        EXPECT_NEAR(*outcome.figures.cutoff3dbMhz, *single.cutoff3dbMhz, kCutoffRelativeTolerance * *single.cutoff3dbMhz);
    }
}

// With no tolerance every trial is the nominal ladder: the yield is exactly 1 or 0, every
// figure's spread is the nominal figure, and so is every part's yield at half tolerance.
struct ExactPartsRow {
    const char* name;
    MaskEntries entries;
    bool nominalPasses;
};

void PrintTo(const ExactPartsRow& row, std::ostream* out) {
    *out << row.name;
}

const ExactPartsRow kExactParts[] = {
    {"default_mask_passes", {}, true},
    {"passband_loss_limit_below_the_nominal", passlossat(0.05), false},
    {"stopband_attenuation_beyond_reach", stopattenuationat(80), false},
};

class ExactParts : public ::testing::TestWithParam<ExactPartsRow> {};

TEST_P(ExactParts, YieldAllOrNothing) {
    const Ladder ladder = sevenelementladder();
    const RequirementMask m = *defaultmask(ladder, GetParam().entries);
    const MaskFigures nominal = measuremask(ladder, m);
    ASSERT_EQ(judgemask(nominal, m).pass, GetParam().nominalPasses);

    const std::int64_t trials = 100;
    const ToleranceResult result = runtolerance(ladder, m, settingsof(0, 0, trials), smallspan(ladder));
    EXPECT_EQ(result.yield, GetParam().nominalPasses ? 1.0 : 0.0);
    EXPECT_EQ(result.passed, GetParam().nominalPasses ? trials : 0);
    // Wilson's interval at the ends: [n/(n + z²), 1] for all passing, [0, z²/(n + z²)] for none.
    const double n = static_cast<double>(trials), z2 = kWilsonZ * kWilsonZ;
    EXPECT_NEAR(result.yieldLow95, GetParam().nominalPasses ? n / (n + z2) : 0, 1e-12);
    EXPECT_NEAR(result.yieldHigh95, GetParam().nominalPasses ? 1 : z2 / (n + z2), 1e-12);

    const double expected[] = {nominal.passbandLossDb, nominal.cutoff3dbMhz.value_or(0), nominal.stopbandAttenuationDb,
                               nominal.returnLossMinDb};
    for (std::size_t figure = 0; figure < 4; ++figure) {
        const FigureSpread& spread = result.figures[figure];
        SCOPED_TRACE("figure " + std::to_string(figure));
        EXPECT_EQ(spread.count, trials);
        const double tolerance = figure == 1 ? kCutoffRelativeTolerance * expected[1] : kFigureToleranceDb;
        for (double value : {spread.min, spread.p5, spread.p50, spread.p95, spread.max}) {
            EXPECT_NEAR(value, expected[figure], tolerance);
        }
        EXPECT_EQ(spread.min, spread.max);
    }
    ASSERT_EQ(result.advice.size(), ladder.branches.size());
    for (const ToleranceAdvice& advice : result.advice) EXPECT_EQ(advice.yieldAtHalfTolerance, result.yield);
}

INSTANTIATE_TEST_SUITE_P(Masks, ExactParts, ::testing::ValuesIn(kExactParts),
                         [](const auto& info) { return std::string(info.param.name); });

void expectsamebits(double a, double b, const std::string& what) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b)) << what;
}

void expectsamebits(const std::vector<double>& a, const std::vector<double>& b, const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) expectsamebits(a[i], b[i], what + "[" + std::to_string(i) + "]");
}

TEST(ToleranceThreads, GiveTheSameResultBitForBit) {
    const Ladder ladder = sevenelementladder();
    const RequirementMask m = *defaultmask(ladder, returnlossat(14));
    ToleranceSettings s = settingsof(5, 5, 300, ToleranceDistribution::Gaussian);
    std::vector<ToleranceResult> results;
    for (int threads : {1, 2, 3}) {
        s.threads = threads;
        results.push_back(runtolerance(ladder, m, s, smallspan(ladder)));
    }
    const ToleranceResult& one = results[0];
    for (std::size_t r = 1; r < results.size(); ++r) {
        const ToleranceResult& other = results[r];
        SCOPED_TRACE(std::to_string(r + 1) + " threads");
        EXPECT_EQ(other.passed, one.passed);
        expectsamebits(other.yield, one.yield, "yield");
        expectsamebits(other.yieldLow95, one.yieldLow95, "yieldLow95");
        expectsamebits(other.yieldHigh95, one.yieldHigh95, "yieldHigh95");
        for (std::size_t f = 0; f < 4; ++f) {
            const FigureSpread &a = other.figures[f], &b = one.figures[f];
            EXPECT_EQ(a.count, b.count);
            expectsamebits({a.min, a.p5, a.p50, a.p95, a.max}, {b.min, b.p5, b.p50, b.p95, b.max}, "figure " + std::to_string(f));
        }
        expectsamebits(other.envelope.frequenciesMhz, one.envelope.frequenciesMhz, "frequencies");
        expectsamebits(other.envelope.nominalDb, one.envelope.nominalDb, "nominal");
        expectsamebits(other.envelope.minDb, one.envelope.minDb, "min");
        expectsamebits(other.envelope.p5Db, one.envelope.p5Db, "p5");
        expectsamebits(other.envelope.p95Db, one.envelope.p95Db, "p95");
        expectsamebits(other.envelope.maxDb, one.envelope.maxDb, "max");
        ASSERT_EQ(other.advice.size(), one.advice.size());
        for (std::size_t k = 0; k < one.advice.size(); ++k) {
            EXPECT_EQ(other.advice[k].k, one.advice[k].k);
            expectsamebits(other.advice[k].yieldAtHalfTolerance, one.advice[k].yieldAtHalfTolerance, "advice");
        }
        ASSERT_EQ(other.trials.size(), one.trials.size());
        for (std::size_t i = 0; i < one.trials.size(); ++i) {
            EXPECT_EQ(other.trials[i].pass, one.trials[i].pass);
            const MaskFigures &a = other.trials[i].figures, &b = one.trials[i].figures;
            expectsamebits({a.passbandLossDb, a.cutoff3dbMhz.value_or(-1), a.stopbandAttenuationDb, a.returnLossMinDb},
                           {b.passbandLossDb, b.cutoff3dbMhz.value_or(-1), b.stopbandAttenuationDb, b.returnLossMinDb},
                           "trial " + std::to_string(i + 1));
        }
    }
}

// The percentile at p of a sorted sample: the value at rank p·(n − 1), interpolated.
double sortedpercentile(const std::vector<double>& sorted, double p) {
    const double rank = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(rank);
    if (below + 1 >= sorted.size()) return sorted.back();
    return sorted[below] + (rank - static_cast<double>(below)) * (sorted[below + 1] - sorted[below]);
}

// The spreads and the envelope against the trials themselves: the figures' percentiles
// exact from the kept figures, the envelope's min and max exact and its percentiles
// within the histogram's bins, all from the extended response of each trial's ladder.
TEST(ToleranceSpreads, FollowTheTrials) {
    const Ladder ladder = sevenelementladder();
    const RequirementMask m = *defaultmask(ladder);
    const ToleranceSettings s = settingsof(10, 5, 240);
    const SweepSpan span = defaultspan(ladder, FrequencyScale::Linear, 31);
    const ToleranceResult result = runtolerance(ladder, m, s, span);

    std::vector<std::vector<double>> figures(4);
    for (const TrialOutcome& outcome : result.trials) {
        figures[0].push_back(outcome.figures.passbandLossDb);
        if (outcome.figures.cutoff3dbMhz) figures[1].push_back(*outcome.figures.cutoff3dbMhz);
        figures[2].push_back(outcome.figures.stopbandAttenuationDb);
        figures[3].push_back(outcome.figures.returnLossMinDb);
    }
    for (std::size_t f = 0; f < 4; ++f) {
        std::sort(figures[f].begin(), figures[f].end());
        const FigureSpread& spread = result.figures[f];
        SCOPED_TRACE("figure " + std::to_string(f));
        ASSERT_EQ(spread.count, static_cast<std::int64_t>(figures[f].size()));
        EXPECT_EQ(spread.min, figures[f].front());
        EXPECT_EQ(spread.max, figures[f].back());
        EXPECT_DOUBLE_EQ(spread.p5, sortedpercentile(figures[f], 0.05));
        EXPECT_DOUBLE_EQ(spread.p50, sortedpercentile(figures[f], 0.50));
        EXPECT_DOUBLE_EQ(spread.p95, sortedpercentile(figures[f], 0.95));
    }

    const std::vector<ResponsePoint> nominal = sweepresponse(ladder, span);
    const std::vector<double> frequencies = sweepfrequencies(span);
    std::vector<std::vector<double>> s21(frequencies.size());
    for (std::int64_t trial = 1; trial <= s.trials; ++trial) {
        const LadderResponse response(trialladder(ladder, s, trial));
        for (std::size_t f = 0; f < frequencies.size(); ++f) s21[f].push_back(response.at(frequencies[f]).s21Db);
    }
    const S21Envelope& envelope = result.envelope;
    ASSERT_EQ(envelope.frequenciesMhz, frequencies);
    for (std::size_t f = 0; f < frequencies.size(); ++f) {
        SCOPED_TRACE(std::to_string(frequencies[f]) + " MHz");
        std::sort(s21[f].begin(), s21[f].end());
        const double spreadDb = s21[f].back() - s21[f].front();
        EXPECT_EQ(envelope.nominalDb[f], nominal[f].s21Db);
        EXPECT_NEAR(envelope.minDb[f], s21[f].front(), 1e-9 + 1e-12 * std::fabs(s21[f].front()));
        EXPECT_NEAR(envelope.maxDb[f], s21[f].back(), 1e-9 + 1e-12 * std::fabs(s21[f].back()));
        // 1024 bins: each estimate within twice 1/1024 of the spread.
        const double binDb = 2 * spreadDb / 1024 + 1e-9;
        EXPECT_NEAR(envelope.p5Db[f], sortedpercentile(s21[f], 0.05), binDb);
        EXPECT_NEAR(envelope.p95Db[f], sortedpercentile(s21[f], 0.95), binDb);
        EXPECT_LE(envelope.minDb[f], envelope.p5Db[f]);
        EXPECT_LE(envelope.p5Db[f], envelope.p95Db[f]);
        EXPECT_LE(envelope.p95Db[f], envelope.maxDb[f]);
    }
}

// A loose part planted among exact ones: with the capacitors exact, only the inductor of a
// 3-element low pass strays, so only its half tolerance can raise the yield, and it comes
// first; the capacitors' variants are the trials themselves.
TEST(ToleranceAdvice, NamesThePlantedLoosePartFirst) {
    const Ladder ladder = designedladder({"chebyshev_3", "3", "0.5", true, true, 250.0L});
    const MaskFigures nominal = measuremask(ladder, *defaultmask(ladder));
    // A passband loss limit that a 20 % inductor misses often and a 10 % one seldom.
    const RequirementMask m = *defaultmask(ladder, passlossat(nominal.passbandLossDb + 0.15));
    const ToleranceResult result = runtolerance(ladder, m, settingsof(0, 20, 2000), smallspan(ladder));
    ASSERT_EQ(result.advice.size(), 3u);
    EXPECT_EQ(result.advice[0].k, 2);
    EXPECT_EQ(result.advice[0].kind, PartKind::Inductor);
    EXPECT_GT(result.yield, 0.05);
    EXPECT_LT(result.yield, 0.95);
    EXPECT_GT(result.advice[0].yieldAtHalfTolerance, result.yield + 0.05);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(result.advice[i].kind, PartKind::Capacitor);
        EXPECT_EQ(result.advice[i].yieldAtHalfTolerance, result.yield);
    }
    EXPECT_EQ(result.advice[1].k, 1);  // equal yields keep the element order
    EXPECT_EQ(result.advice[2].k, 3);
}

// Each part's yield at half tolerance against measuremask of each trial's variant: the
// trial's values with that one element's deviation from nominal halved. The counts may
// differ only by variants with a judged figure within the stated accuracy of its limit.
struct AdviceRow {
    const char* name;
    DesignInput design;
    MaskEntries entries;
    double percent;
    std::int64_t trials;
};

void PrintTo(const AdviceRow& row, std::ostream* out) {
    *out << row.name;
}

const AdviceRow kAdvice[] = {
    {"chebyshev_7_low_pass_5_percent", {"c7", "7", "0.1", true, true, 250.0L}, {}, 5, 160},
    {"chebyshev_7_high_pass_10_percent_return_loss_limit", {"c7h", "7", "0.1", true, false, 250.0L},
     returnlossat(14), 10, 120},
    {"chebyshev_12_series_first_3_percent", {"c12", "12", "0.2", false, true, 100.0L}, {}, 3, 48},
};

class AdviceAgainstMeasureMask : public ::testing::TestWithParam<AdviceRow> {};

TEST_P(AdviceAgainstMeasureMask, CountsTheSameVariants) {
    const AdviceRow& row = GetParam();
    const Ladder ladder = designedladder(row.design);
    const RequirementMask m = *defaultmask(ladder, row.entries);
    const ToleranceSettings s = settingsof(row.percent, row.percent, row.trials);
    const ToleranceResult result = runtolerance(ladder, m, s, smallspan(ladder));
    std::vector<std::int64_t> passes(ladder.branches.size(), 0), near(ladder.branches.size(), 0);
    for (std::int64_t trial = 1; trial <= s.trials; ++trial) {
        const Ladder drawn = trialladder(ladder, s, trial);
        for (std::size_t k = 0; k < ladder.branches.size(); ++k) {
            Ladder variant = drawn;
            Branch& part = variant.branches[k];
            const double nominal = lonevalue(ladder.branches[k]);
            setlonevalue(part, nominal * (1 + (lonevalue(drawn.branches[k]) / nominal - 1) / 2));
            if (lonekind(part) == PartKind::Inductor) {
                part.lossOhms = inductorlossohms(lonevalue(part), ladder.cutoffMhz, *ladder.inductorQ);
            }
            const MaskFigures figures = measuremask(variant, m);
            passes[k] += judgemask(figures, m).pass;
            near[k] += nearalimit(figures, m);
        }
    }
    ASSERT_EQ(result.advice.size(), ladder.branches.size());
    for (const ToleranceAdvice& advice : result.advice) {
        const std::size_t k = static_cast<std::size_t>(advice.k - 1);
        EXPECT_EQ(advice.kind, lonekind(ladder.branches[k]));
        const double counted = advice.yieldAtHalfTolerance * static_cast<double>(s.trials);
        EXPECT_NEAR(counted, static_cast<double>(passes[k]), static_cast<double>(near[k]) + 1e-9) << "element " << advice.k;
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, AdviceAgainstMeasureMask, ::testing::ValuesIn(kAdvice),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten times looser inductors in a 5-element Chebyshev: both inductors' half tolerance
// helps more than any capacitor's.
TEST(ToleranceAdvice, RanksTheLooserKindAboveTheTighter) {
    const Ladder ladder = designedladder({"chebyshev_5", "5", "0.1", true, true, 250.0L});
    const MaskFigures nominal = measuremask(ladder, *defaultmask(ladder));
    const RequirementMask m = *defaultmask(ladder, passlossat(nominal.passbandLossDb + 0.3));
    const ToleranceResult result = runtolerance(ladder, m, settingsof(1, 10, 1500), smallspan(ladder));
    ASSERT_EQ(result.advice.size(), 5u);
    EXPECT_EQ(result.advice[0].kind, PartKind::Inductor);
    EXPECT_EQ(result.advice[1].kind, PartKind::Inductor);
    for (std::size_t i = 0; i + 1 < result.advice.size(); ++i) {
        EXPECT_GE(result.advice[i].yieldAtHalfTolerance, result.advice[i + 1].yieldAtHalfTolerance);
    }
}

TEST(ToleranceCancel, StopsPromptlyAndKeepsNothing) {
    const Ladder ladder = sevenelementladder();
    const RequirementMask m = *defaultmask(ladder);
    std::stop_source source;
    std::atomic<std::int64_t> lastDone{-1};
    std::atomic<bool> reported{false};
    std::promise<void> started;
    const std::int64_t trials = 500000;  // some seconds of work
    auto run = std::async(std::launch::async, [&] {
        return runtolerance(ladder, m, settingsof(5, 5, trials), defaultspan(ladder), source.get_token(),
                            [&](std::int64_t done, std::int64_t total) {
                                EXPECT_EQ(total, 2 * trials);
                                EXPECT_GE(done, lastDone.load());
                                EXPECT_LE(done, total);
                                lastDone = done;
                                if (!reported.exchange(true)) started.set_value();
                            });
    });
    ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const auto requested = std::chrono::steady_clock::now();
    source.request_stop();
    EXPECT_THROW(run.get(), ToleranceCancelled);
    // The goal is 100 ms; the bound leaves room for sanitizers and a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - requested, std::chrono::seconds(2));
    EXPECT_LT(lastDone.load(), trials);
}

TEST(ToleranceCancel, BeforeTheStartRunsNothing) {
    const Ladder ladder = sevenelementladder();
    std::stop_source source;
    source.request_stop();
    bool called = false;
    EXPECT_THROW(runtolerance(ladder, *defaultmask(ladder), settingsof(5, 5, 100000), defaultspan(ladder),
                              source.get_token(), [&](std::int64_t, std::int64_t) { called = true; }),
                 ToleranceCancelled);
    EXPECT_FALSE(called);
}

struct RefusedRunRow {
    const char* name;
    void (*change)(Ladder&, RequirementMask&, ToleranceSettings&, SweepSpan&);
    const char* message;
};

void PrintTo(const RefusedRunRow& row, std::ostream* out) {
    *out << row.name;
}

const RefusedRunRow kRefusedRuns[] = {
    {"no_elements", [](Ladder& l, RequirementMask&, ToleranceSettings&, SweepSpan&) { l.branches.clear(); },
     "The design has no elements to analyse"},
    {"negative_tolerance", [](Ladder&, RequirementMask&, ToleranceSettings& s, SweepSpan&) { s.inductorTolerancePercent = -1; },
     "The inductor tolerance must not be negative"},
    {"too_many_trials", [](Ladder&, RequirementMask&, ToleranceSettings& s, SweepSpan&) { s.trials = kMaxToleranceTrials + 1; },
     "The number of trials must be from 1 to 10000000"},
    {"stop_edge_inside_the_passband", [](Ladder&, RequirementMask& m, ToleranceSettings&, SweepSpan&) { m.stopEdgeMhz = m.passEdgeMhz / 2; },
     "The stopband edge must be above the passband edge for a low pass"},
    {"envelope_of_one_point", [](Ladder&, RequirementMask&, ToleranceSettings&, SweepSpan& span) { span.points = 1; },
     "The sweep needs from 2 to 1000000 points"},
    {"envelope_beyond_its_points", [](Ladder&, RequirementMask&, ToleranceSettings&, SweepSpan& span) { span.points = kMaxEnvelopePoints + 1; },
     "The envelope takes at most 10001 points"},
};

class RefusedRuns : public ::testing::TestWithParam<RefusedRunRow> {};

TEST_P(RefusedRuns, BeforeAnythingRuns) {
    Ladder ladder = sevenelementladder();
    RequirementMask m = *defaultmask(ladder);
    ToleranceSettings s = settingsof(5, 5, 1000);
    SweepSpan span = defaultspan(ladder);
    GetParam().change(ladder, m, s, span);
    bool called = false;
    try {
        runtolerance(ladder, m, s, span, {}, [&](std::int64_t, std::int64_t) { called = true; });
        FAIL() << "ran";
    } catch (const AnalysisError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
    EXPECT_FALSE(called);
}

INSTANTIATE_TEST_SUITE_P(Inputs, RefusedRuns, ::testing::ValuesIn(kRefusedRuns),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvo
