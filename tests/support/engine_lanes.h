#pragma once

#include <vector>

#include "analysis/tolerance_analysis.h"
#include "analysis/tolerance_kernel.h"
#include "analysis/tolerance_plan.h"

namespace tarvo::testing {

// The engine's figures of trials 1 to 8 of `nominal` under `settings` (the trials the
// analysis itself would draw), measured `lanes` trials at a time: each component's value and
// loss laid out lane by lane, as the engine reads them.
inline std::vector<EngineFigures> measurebylanes(const EnginePlan& plan, const Ladder& nominal,
                                                 const ToleranceSettings& settings, int lanes) {
    const std::vector<ComponentPlace> places = components(nominal);
    std::vector<EngineFigures> all;
    for (int first = 1; first <= 8; first += lanes) {
        std::vector<double> values(places.size() * static_cast<std::size_t>(lanes));
        std::vector<double> losses(values.size());
        for (int lane = 0; lane < lanes; ++lane) {
            const Ladder trial = trialladder(nominal, settings, first + lane);
            for (std::size_t c = 0; c < places.size(); ++c) {
                const std::size_t at = c * static_cast<std::size_t>(lanes) + static_cast<std::size_t>(lane);
                values[at] = componentvalue(trial, places[c]);
                losses[at] = places[c].part == PartKind::Inductor ? trial.branches[places[c].branch].lossOhms : 0;
            }
        }
        std::vector<EngineFigures> figures(static_cast<std::size_t>(lanes));
        measuretrials(plan, {lanes, values.data(), losses.data()}, {}, figures.data());
        all.insert(all.end(), figures.begin(), figures.end());
    }
    return all;
}

}  // namespace tarvo::testing
