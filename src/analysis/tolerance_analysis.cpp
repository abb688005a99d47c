#include "analysis/tolerance_analysis.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <cstdlib>
#include <memory>
#include <new>
#include <mutex>
#include <string>
#include <thread>

#include "analysis/tolerance_draws.h"
#include "analysis/tolerance_kernel.h"
#include "analysis/tolerance_plan.h"
#include "analysis/vector_width.h"

namespace tarvo {
namespace {

constexpr double kWilsonZ = 1.959963984540054;  // the 97.5th percentile of the normal distribution
// The envelope's histogram: kEnvelopeBins per frequency up to kEnvelopeCounts counts in all.
constexpr std::size_t kEnvelopeBins = 1024;
constexpr std::size_t kEnvelopeCounts = std::size_t{1} << 20;  // 4 MiB of 32-bit counts
// The second pass counts up to kBinningBlocks blocks of trials at a time, as many as keep
// their |D|² within kBinningPowers doubles (1 MiB) per thread.
constexpr std::int64_t kBinningBlocks = 16;
constexpr std::int64_t kBinningPowers = std::int64_t{1} << 17;
constexpr auto kProgressInterval = std::chrono::milliseconds(20);

double fraction(double percent) {
    return percent / 100;
}

void checktolerance(double percent, const char* kind) {
    const std::string name = std::string("The ") + kind + " tolerance";
    if (!std::isfinite(percent)) throw AnalysisError(name + " must be a number");
    if (percent < 0) throw AnalysisError(name + " must not be negative");
    if (percent >= 100) throw AnalysisError(name + " must be below 100 %");
}

void checkladder(const Ladder& nominal) {
    if (nominal.branches.empty()) throw AnalysisError("The design has no elements to analyse");
}

// One part of the nominal ladder as the trials draw it: each capacitor and inductor of
// every branch on its own, in components() order.
struct NominalPart {
    PartKind kind;
    double value;     // pF or nH
    double lossOhms;  // an inductor's series loss; 0 for a capacitor
};

std::vector<NominalPart> nominalparts(const Ladder& nominal) {
    std::vector<NominalPart> parts;
    for (const ComponentPlace& place : components(nominal)) {
        const Branch& branch = nominal.branches[place.branch];
        parts.push_back({place.part, branch.value(place.part), place.part == PartKind::Inductor ? branch.lossOhms : 0});
    }
    return parts;
}

// The variates of trial `trial` (from 1).
std::vector<double> trialvariates(const Ladder& nominal, const ToleranceSettings& settings, std::int64_t trial) {
    if (trial < 1) throw AnalysisError("Trials are numbered from 1");
    const int elementCount = static_cast<int>(components(nominal).size());
    DrawBlock block(settings.seed, settings.distribution, drawblockof(trial));
    std::vector<double> variates(static_cast<std::size_t>(elementCount));
    for (std::int64_t skip = (trial - 1) % kTrialsPerDrawBlock; skip >= 0; --skip) {
        block.next(variates.data(), elementCount);
    }
    return variates;
}

// Runs `work(thread, stopped)` on `threads` threads while the calling thread reports
// progress now and then; `stopped()` tells a worker to give up, as soon as `stop` is
// requested or another worker failed. Rethrows the first exception of a worker, and throws
// ToleranceCancelled when `stop` was requested.
template <typename Work, typename Done>
void runthreads(int threads, std::stop_token stop, const ToleranceProgress& progress, const Done& done,
                std::int64_t total, const Work& work) {
    std::mutex mutex;
    std::condition_variable finished;
    int running = threads;
    std::exception_ptr failure;
    {
        std::vector<std::jthread> workers;
        workers.reserve(static_cast<std::size_t>(threads));
        for (int thread = 0; thread < threads; ++thread) {
            workers.emplace_back([&, thread](std::stop_token token) {
                const auto stopped = [&] { return token.stop_requested() || stop.stop_requested(); };
                try {
                    work(thread, stopped);
                } catch (...) {
                    const std::lock_guard lock(mutex);
                    if (!failure) failure = std::current_exception();
                }
                const std::lock_guard lock(mutex);
                --running;
                finished.notify_all();
            });
        }
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, kProgressInterval, [&] { return running == 0; })) {
            if (failure) {
                for (auto& worker : workers) worker.request_stop();
            }
            if (progress) {
                lock.unlock();
                progress(done(), total);
                lock.lock();
            }
        }
    }  // the workers have ended
    if (failure) std::rethrow_exception(failure);
    if (stop.stop_requested()) throw ToleranceCancelled();
}

// Trial figures as the result holds them.
TrialOutcome outcomeof(const EngineFigures& figures, const RequirementMask& mask) {
    TrialOutcome outcome;
    outcome.figures.passbandLossDb = figures.passbandLossDb;
    if (!std::isnan(figures.cutoff3dbMhz)) outcome.figures.cutoff3dbMhz = figures.cutoff3dbMhz;
    if (!std::isnan(figures.upperCutoff3dbMhz)) outcome.figures.upperCutoff3dbMhz = figures.upperCutoff3dbMhz;
    outcome.figures.stopbandAttenuationDb = figures.stopbandAttenuationDb;
    outcome.figures.returnLossMinDb = figures.returnLossMinDb;
    outcome.pass = judgemask(outcome.figures, mask).pass;
    return outcome;
}

// Whether a variant passes: judged on the figures that decide it; the 3 dB cutoff never does.
bool variantpasses(const EngineFigures& figures, const RequirementMask& mask) {
    MaskFigures judged;
    judged.passbandLossDb = figures.passbandLossDb;
    judged.stopbandAttenuationDb = figures.stopbandAttenuationDb;
    judged.returnLossMinDb = mask.returnLossMinDb ? figures.returnLossMinDb : 0;
    return judgemask(judged, mask).pass;
}

// The element values of one batch of trials, lane by lane, from their variates.
class BatchValues {
public:
    BatchValues(const Ladder& nominal, const ToleranceSettings& settings, int lanes)
        : lanes_(lanes), elementCount_(static_cast<int>(components(nominal).size())) {
        for (const NominalPart& part : nominalparts(nominal)) {
            nominal_.push_back(part.value);
            nominalLoss_.push_back(part.lossOhms);
        }
        tolerance_ = parttolerances(nominal, settings);
        values_.resize(nominal_.size() * static_cast<std::size_t>(lanes));
        losses_.resize(values_.size());
    }

    // Lane `lane` takes the trial with these variates, every element at `share` of its
    // tolerance: 1, or 0.5 for the half-tolerance values of the advice.
    void set(int lane, const double* variates, double share = 1) {
        for (int k = 0; k < elementCount_; ++k) {
            const double tolerance = share == 1 ? tolerance_[k] : tolerance_[k] * share;
            const double scale = 1 + variates[k] * tolerance;
            const std::size_t at = static_cast<std::size_t>(k * lanes_ + lane);
            values_[at] = nominal_[k] * scale;
            losses_[at] = nominalLoss_[k] * scale;
        }
    }

    TrialBatch batch() const { return {lanes_, values_.data(), losses_.data()}; }

private:
    int lanes_;
    int elementCount_;
    std::vector<double> nominal_, nominalLoss_, tolerance_;
    std::vector<double> values_, losses_;
};

// What one thread gathers in the first pass.
struct PassOneTally {
    std::vector<std::int64_t> variantPasses;  // per element
    std::vector<double> lowestPower, highestPower;  // |D|² per envelope frequency and lane
};

double percentile(std::vector<double>& values, double p) {
    const double rank = p * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(below), values.end());
    const double low = values[below];
    if (below + 1 >= values.size()) return low;
    const double high = *std::min_element(values.begin() + static_cast<std::ptrdiff_t>(below) + 1, values.end());
    return low + (rank - static_cast<double>(below)) * (high - low);
}

FigureSpread spreadof(std::vector<double> values) {
    FigureSpread spread;
    spread.count = static_cast<std::int64_t>(values.size());
    if (values.empty()) return spread;
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    spread.min = *lowest;
    spread.max = *highest;
    spread.p5 = percentile(values, 0.05);
    spread.p50 = percentile(values, 0.50);
    spread.p95 = percentile(values, 0.95);
    return spread;
}

// |D|² keys: the bits of a positive double rise with its value, nearly as its logarithm.
std::uint64_t keyof(double power) {
    return std::bit_cast<std::uint64_t>(power);
}

double powerofkey(double key) {
    return std::bit_cast<double>(static_cast<std::uint64_t>(key));
}

// One frequency's histogram of |D|² over [lowest, highest] in key space.
struct KeyBins {
    std::uint64_t lowKey;
    double binsPerKey;  // bins per unit of key
    std::size_t bins;

    KeyBins(double lowest, double highest, std::size_t binCount)
        : lowKey(keyof(lowest)),
          binsPerKey(static_cast<double>(binCount) / (static_cast<double>(keyof(highest) - keyof(lowest)) + 1)),
          bins(binCount) {}

    std::size_t binof(double power) const {
        // Below 2^63: a positive double's bits leave the sign bit clear, so the signed
        // conversion, a single instruction, serves.
        const auto offset = static_cast<std::int64_t>(keyof(power) - lowKey);
        const double position = static_cast<double>(offset) * binsPerKey;
        return std::min(static_cast<std::size_t>(position), bins - 1);
    }

    // The value of the order statistic `rank` (from 0, ascending) of `total` counts, placed
    // evenly within its bin; the bins are walked from the nearer end.
    double orderstatistic(const std::uint32_t* counts, double rank, double total, double lowest,
                          double highest) const {
        std::size_t bin = 0;
        double below = 0;  // counts in the bins below `bin`
        if (rank < total / 2) {
            while (bin + 1 < bins && below + counts[bin] <= rank) below += counts[bin++];
        } else {
            bin = bins - 1;
            below = total - counts[bin];
            while (bin > 0 && below > rank) below -= counts[--bin];
        }
        const double within = (rank - below + 0.5) / std::max(1.0, static_cast<double>(counts[bin]));
        const double key = static_cast<double>(lowKey) + (static_cast<double>(bin) + within) / binsPerKey;
        return std::clamp(powerofkey(key), lowest, highest);
    }
};

double wilsonbound(std::int64_t passed, std::int64_t trials, double sign) {
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(passed) / n;
    const double z2 = kWilsonZ * kWilsonZ;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = kWilsonZ * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    return std::clamp(centre + sign * half, 0.0, 1.0);
}

}  // namespace

std::string_view distributionname(ToleranceDistribution distribution) {
    return distribution == ToleranceDistribution::Uniform ? "uniform" : "gaussian";
}

std::optional<ToleranceDistribution> distributionfromname(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (lower == "uniform") return ToleranceDistribution::Uniform;
    if (lower == "gaussian") return ToleranceDistribution::Gaussian;
    return std::nullopt;
}

std::optional<double> figurevalue(const MaskFigure figure, const MaskFigures& figures) {
    switch (figure) {
        case MaskFigure::PassbandLoss: return figures.passbandLossDb;
        case MaskFigure::Cutoff3db: return figures.cutoff3dbMhz;
        case MaskFigure::StopbandAttenuation: return figures.stopbandAttenuationDb;
        case MaskFigure::ReturnLossMin: return figures.returnLossMinDb;
        case MaskFigure::UpperCutoff3db: return figures.upperCutoff3dbMhz;
    }
    return std::nullopt;
}

void checktolerancesettings(const ToleranceSettings& settings) {
    checktolerance(settings.capacitorTolerancePercent, "capacitor");
    checktolerance(settings.inductorTolerancePercent, "inductor");
    if (const std::optional<double> pf = settings.capacitorTolerancePf) {
        if (!std::isfinite(*pf)) throw AnalysisError("The capacitor tolerance in pF must be a number");
        if (*pf < 0) throw AnalysisError("The capacitor tolerance in pF must not be negative");
    }
    if (settings.trials < 1 || settings.trials > kMaxToleranceTrials) {
        throw AnalysisError("The number of trials must be from 1 to " + std::to_string(kMaxToleranceTrials));
    }
    if (settings.threads < 0) throw AnalysisError("The number of threads must be 0 (one per core) or more");
}

std::vector<double> trialvalues(const Ladder& nominal, const ToleranceSettings& settings, std::int64_t trial) {
    checktolerancesettings(settings);
    const std::vector<double> variates = trialvariates(nominal, settings, trial);
    const std::vector<NominalPart> parts = nominalparts(nominal);
    const std::vector<double> tolerances = parttolerances(nominal, settings);
    std::vector<double> values;
    for (std::size_t k = 0; k < parts.size(); ++k) values.push_back(parts[k].value * (1 + variates[k] * tolerances[k]));
    return values;
}

void foreachtrialvalues(const Ladder& nominal, const ToleranceSettings& settings,
                        const std::function<void(std::int64_t trial, const std::vector<double>& values)>& visit) {
    checktolerancesettings(settings);
    const std::vector<NominalPart> parts = nominalparts(nominal);
    const std::vector<double> tolerances = parttolerances(nominal, settings);
    const int elementCount = static_cast<int>(parts.size());
    std::vector<double> variates(parts.size());
    std::vector<double> values(parts.size());
    std::optional<DrawBlock> block;
    for (std::int64_t trial = 1; trial <= settings.trials; ++trial) {
        if ((trial - 1) % kTrialsPerDrawBlock == 0) block.emplace(settings.seed, settings.distribution, drawblockof(trial));
        block->next(variates.data(), elementCount);
        for (std::size_t k = 0; k < values.size(); ++k) {
            values[k] = parts[k].value * (1 + variates[k] * tolerances[k]);
        }
        visit(trial, values);
    }
}

Ladder trialladder(const Ladder& nominal, const ToleranceSettings& settings, std::int64_t trial) {
    const std::vector<double> values = trialvalues(nominal, settings, trial);
    Ladder ladder = nominal;
    const std::vector<ComponentPlace> places = components(nominal);
    for (std::size_t k = 0; k < places.size(); ++k) {
        Branch& branch = ladder.branches[places[k].branch];
        if (places[k].part == PartKind::Inductor) {
            branch.lossOhms = nominal.inductorQ
                                  ? inductorlossohms(values[k], nominal.lossFrequencyMhz, *nominal.inductorQ)
                                  : branch.lossOhms * (values[k] / branch.inductanceNh);
        }
        branch.setvalue(places[k].part, values[k]);
    }
    return ladder;
}

ToleranceResult runtolerance(const Ladder& nominal, const RequirementMask& mask, const ToleranceSettings& settings,
                             const SweepSpan& envelopeSpan, std::stop_token stop, const ToleranceProgress& progress) {
    checktolerancesettings(settings);
    checkladder(nominal);
    checkmask(mask, nominal.band);
    checkspan(nominal, envelopeSpan);
    if (envelopeSpan.points > kMaxEnvelopePoints) {
        throw AnalysisError("The envelope takes at most " + std::to_string(kMaxEnvelopePoints) + " points");
    }
    const std::vector<double> envelopeMhz = sweepfrequencies(envelopeSpan);
    const std::vector<double> tolerances = parttolerances(nominal, settings);  // in plan.components order
    const double largestTolerance =
        std::max({fraction(settings.capacitorTolerancePercent), fraction(settings.inductorTolerancePercent),
                  *std::max_element(tolerances.begin(), tolerances.end())});
    const EnginePlan plan = makeengineplan(nominal, mask, largestTolerance, envelopeMhz);

    if (stop.stop_requested()) throw ToleranceCancelled();

    const std::int64_t trials = settings.trials;
    const int elementCount = static_cast<int>(plan.components.size());
    const int lanes = vectorlanes();
    const std::int64_t blocks = (trials + kTrialsPerDrawBlock - 1) / kTrialsPerDrawBlock;
    const int hardware = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    const int threads = static_cast<int>(std::min<std::int64_t>(settings.threads > 0 ? settings.threads : hardware, blocks));
    const std::size_t frequencies = envelopeMhz.size();

    ToleranceResult result;
    result.settings = settings;
    result.band = nominal.band;
    result.trials.resize(static_cast<std::size_t>(trials));

    // Pass one: each trial's figures and verdict, the verdict of each of its half-tolerance
    // variants, and the lowest and highest |D|² at each envelope frequency.
    std::vector<PassOneTally> tallies(static_cast<std::size_t>(threads));
    std::atomic<std::int64_t> nextBlock{0};
    std::atomic<std::int64_t> trialsDone{0};
    runthreads(threads, stop, progress, [&] { return trialsDone.load(); }, 2 * trials,
               [&](int thread, const auto& stopped) {
        PassOneTally& tally = tallies[static_cast<std::size_t>(thread)];
        tally.variantPasses.assign(static_cast<std::size_t>(elementCount), 0);
        tally.lowestPower.assign(frequencies * static_cast<std::size_t>(lanes), std::numeric_limits<double>::infinity());
        tally.highestPower.assign(frequencies * static_cast<std::size_t>(lanes), 0);
        BatchValues batch(nominal, settings, lanes);
        BatchValues halved(nominal, settings, lanes);
        std::vector<double> variates(static_cast<std::size_t>(kTrialsPerDrawBlock * elementCount));
        std::vector<EngineFigures> figures(static_cast<std::size_t>(lanes));
        std::vector<EngineFigures> variantFigures(static_cast<std::size_t>(elementCount * lanes));
        std::vector<double> powers(frequencies * static_cast<std::size_t>(lanes));
        for (std::int64_t block; (block = nextBlock++) < blocks && !stopped();) {
            const std::int64_t first = block * kTrialsPerDrawBlock;  // trial first + 1 is the block's first
            const int count = static_cast<int>(std::min(kTrialsPerDrawBlock, trials - first));
            DrawBlock draws(settings.seed, settings.distribution, block);
            for (int t = 0; t < count; ++t) draws.next(&variates[static_cast<std::size_t>(t * elementCount)], elementCount);

            for (int start = 0; start < count; start += lanes) {
                const int filled = std::min(lanes, count - start);
                const auto variatesof = [&](int lane) {
                    return &variates[static_cast<std::size_t>((start + std::min(lane, filled - 1)) * elementCount)];
                };
                for (int lane = 0; lane < lanes; ++lane) batch.set(lane, variatesof(lane));
                measuretrials(plan, batch.batch(), EngineWants{}, figures.data());
                for (int lane = 0; lane < filled; ++lane) {
                    result.trials[static_cast<std::size_t>(first + start + lane)] = outcomeof(figures[lane], mask);
                }
                // Lane by lane; a lane that repeats a trial changes neither.
                sweeptrials(plan, batch.batch(), 0, frequencies, powers.data(), static_cast<std::size_t>(lanes));
                for (std::size_t i = 0; i < powers.size(); ++i) {
                    tally.lowestPower[i] = std::min(tally.lowestPower[i], powers[i]);
                    tally.highestPower[i] = std::max(tally.highestPower[i], powers[i]);
                }
                for (int lane = 0; lane < lanes; ++lane) halved.set(lane, variatesof(lane), 0.5);
                measurevariants(plan, batch.batch(), halved.batch(), variantFigures.data());
                for (int k = 0; k < elementCount; ++k) {
                    for (int lane = 0; lane < filled; ++lane) {
                        // Half of nothing: an exact part's variant is the trial itself.
                        tally.variantPasses[static_cast<std::size_t>(k)] +=
                            tolerances[static_cast<std::size_t>(k)] == 0
                                ? result.trials[static_cast<std::size_t>(first + start + lane)].pass
                                : variantpasses(variantFigures[static_cast<std::size_t>(k * lanes + lane)], mask);
                    }
                }
            }
            trialsDone += count;
        }
    });

    std::vector<double> lowestPower(frequencies, std::numeric_limits<double>::infinity());
    std::vector<double> highestPower(frequencies, 0);
    std::vector<std::int64_t> variantPasses(static_cast<std::size_t>(elementCount), 0);
    for (const PassOneTally& tally : tallies) {
        for (std::size_t i = 0; i < tally.lowestPower.size(); ++i) {
            const std::size_t f = i / static_cast<std::size_t>(lanes);
            lowestPower[f] = std::min(lowestPower[f], tally.lowestPower[i]);
            highestPower[f] = std::max(highestPower[f], tally.highestPower[i]);
        }
        for (std::size_t k = 0; k < variantPasses.size(); ++k) variantPasses[k] += tally.variantPasses[k];
    }
    tallies.clear();

    // Pass two: every trial drawn again, its |D|² counted in the histogram of each envelope
    // frequency. Each thread takes a range of frequencies for all trials, so the counts
    // exist once, whatever the threads.
    const std::size_t bins = std::max<std::size_t>(64, std::min(kEnvelopeBins, kEnvelopeCounts / frequencies));
    std::vector<KeyBins> binning;
    for (std::size_t f = 0; f < frequencies; ++f) binning.emplace_back(lowestPower[f], highestPower[f], bins);
    // calloc: fresh zeroed pages from the system, no pass to clear them.
    const std::unique_ptr<std::uint32_t, decltype(&std::free)> countStorage(
        static_cast<std::uint32_t*>(std::calloc(frequencies * bins, sizeof(std::uint32_t))), &std::free);
    if (!countStorage) throw std::bad_alloc();
    std::uint32_t* const counts = countStorage.get();
    const int rangeThreads = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), frequencies));
    std::atomic<std::int64_t> rangeTrialsDone{0};
    runthreads(rangeThreads, stop, progress,
               [&] { return trials + rangeTrialsDone.load() / rangeThreads; }, 2 * trials,
               [&](int thread, const auto& stopped) {
        const std::size_t firstFrequency = frequencies * static_cast<std::size_t>(thread) / static_cast<std::size_t>(rangeThreads);
        const std::size_t endFrequency = frequencies * static_cast<std::size_t>(thread + 1) / static_cast<std::size_t>(rangeThreads);
        const std::size_t span = endFrequency - firstFrequency;
        BatchValues batch(nominal, settings, lanes);
        std::vector<double> variates(static_cast<std::size_t>(kTrialsPerDrawBlock * elementCount));
        // The |D|² of kBinningBlocks blocks of trials at every frequency of the range, the
        // trials side by side, then counted frequency by frequency: a histogram row stays
        // in the cache while its trials are counted.
        const std::int64_t groupBlocks =
            std::clamp<std::int64_t>(kBinningPowers / static_cast<std::int64_t>(span * kTrialsPerDrawBlock), 1, kBinningBlocks);
        const std::size_t group = static_cast<std::size_t>(groupBlocks * kTrialsPerDrawBlock);
        const std::unique_ptr<double[]> powers(new double[span * group]);  // written before it is read
        for (std::int64_t firstBlock = 0; firstBlock < blocks && !stopped(); firstBlock += groupBlocks) {
            std::size_t grouped = 0;  // trials in the group so far
            for (std::int64_t block = firstBlock; block < std::min(blocks, firstBlock + groupBlocks); ++block) {
                const std::int64_t first = block * kTrialsPerDrawBlock;
                const int count = static_cast<int>(std::min(kTrialsPerDrawBlock, trials - first));
                DrawBlock draws(settings.seed, settings.distribution, block);
                for (int t = 0; t < count; ++t) {
                    draws.next(&variates[static_cast<std::size_t>(t * elementCount)], elementCount);
                }
                for (int start = 0; start < count; start += lanes) {
                    const int filled = std::min(lanes, count - start);
                    for (int lane = 0; lane < lanes; ++lane) {
                        batch.set(lane, &variates[static_cast<std::size_t>((start + std::min(lane, filled - 1)) * elementCount)]);
                    }
                    // A batch's repeated lanes land beyond the group's trials or are
                    // overwritten by the next batch.
                    sweeptrials(plan, batch.batch(), firstFrequency, span, &powers[grouped], group);
                    grouped += static_cast<std::size_t>(filled);
                }
                rangeTrialsDone += count;
            }
            for (std::size_t f = 0; f < span; ++f) {
                const KeyBins& binner = binning[firstFrequency + f];
                std::uint32_t* row = &counts[(firstFrequency + f) * bins];
                const double* groupPowers = &powers[f * group];
                for (std::size_t t = 0; t < grouped; ++t) ++row[binner.binof(groupPowers[t])];
            }
        }
    });

    // The results.
    for (const TrialOutcome& outcome : result.trials) result.passed += outcome.pass;
    result.yield = static_cast<double>(result.passed) / static_cast<double>(trials);
    result.yieldLow95 = wilsonbound(result.passed, trials, -1);
    result.yieldHigh95 = wilsonbound(result.passed, trials, +1);

    for (std::size_t figure = 0; figure < kBandMaskFigures.size(); ++figure) {
        std::vector<double> values;
        values.reserve(result.trials.size());
        for (const TrialOutcome& outcome : result.trials) {
            if (const std::optional<double> value = figurevalue(kBandMaskFigures[figure], outcome.figures)) {
                values.push_back(*value);
            }
        }
        result.figures[figure] = spreadof(std::move(values));
    }

    S21Envelope& envelope = result.envelope;
    envelope.frequenciesMhz = envelopeMhz;
    for (const ResponsePoint& point : sweepresponse(nominal, envelopeSpan)) envelope.nominalDb.push_back(point.s21Db);
    const auto s21db = [&](double power) { return plan.availablePowerDb - 10 * std::log10(power); };
    const double last = static_cast<double>(trials - 1);
    for (std::size_t f = 0; f < frequencies; ++f) {
        const std::uint32_t* row = &counts[f * bins];
        const KeyBins& binner = binning[f];
        // The p-th percentile of S21 is the (1 − p)-th of |D|², S21 falling as |D|² rises.
        const auto s21percentile = [&](double p) {
            const double rank = (1 - p) * last;
            const double below = std::floor(rank);
            const double total = last + 1;
            const double low = s21db(binner.orderstatistic(row, below, total, lowestPower[f], highestPower[f]));
            if (below >= last) return low;
            const double high = s21db(binner.orderstatistic(row, below + 1, total, lowestPower[f], highestPower[f]));
            return low + (rank - below) * (high - low);
        };
        envelope.minDb.push_back(s21db(highestPower[f]));
        envelope.maxDb.push_back(s21db(lowestPower[f]));
        envelope.p5Db.push_back(s21percentile(0.05));
        envelope.p95Db.push_back(s21percentile(0.95));
    }

    for (int k = 0; k < elementCount; ++k) {
        const ComponentPlace& place = plan.components[static_cast<std::size_t>(k)];
        result.advice.push_back({static_cast<int>(place.branch) + 1, place.part,
                                 static_cast<double>(variantPasses[static_cast<std::size_t>(k)]) / static_cast<double>(trials),
                                 takestolerancepf(settings, place.part, nominal.branches[place.branch].value(place.part))});
    }
    std::stable_sort(result.advice.begin(), result.advice.end(),
                     [](const ToleranceAdvice& a, const ToleranceAdvice& b) { return a.yieldAtHalfTolerance > b.yieldAtHalfTolerance; });
    return result;
}

}  // namespace tarvo
