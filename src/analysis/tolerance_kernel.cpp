#include "analysis/tolerance_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "analysis/angular_frequency.h"
#include "analysis/mask_rules.h"
#include "analysis/vector_width.h"

// The stage functions return AVX and AVX-512 vectors by value, always inlined (branch_stage.h).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace tarvo {

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq")
namespace lanes8 {
#define TARVO_LANES 8
#include "analysis/tolerance_lanes.inc"
#undef TARVO_LANES
}  // namespace lanes8
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx2")
namespace lanes4 {
#define TARVO_LANES 4
#include "analysis/tolerance_lanes.inc"
#undef TARVO_LANES
}  // namespace lanes4
#pragma GCC pop_options

namespace lanes2 {
#define TARVO_LANES 2
#include "analysis/tolerance_lanes.inc"
#undef TARVO_LANES
}  // namespace lanes2

void measuretrials(const EnginePlan& plan, const TrialBatch& batch, EngineWants wants, EngineFigures* figures) {
    switch (batch.lanes) {
        case 8: lanes8::measure(plan, batch, wants, figures); break;
        case 4: lanes4::measure(plan, batch, wants, figures); break;
        default: lanes2::measure(plan, batch, wants, figures); break;
    }
}

void measurevariants(const EnginePlan& plan, const TrialBatch& batch, const TrialBatch& halved,
                     EngineFigures* figures) {
    switch (batch.lanes) {
        case 8: lanes8::measurevariants(plan, batch, halved, figures); break;
        case 4: lanes4::measurevariants(plan, batch, halved, figures); break;
        default: lanes2::measurevariants(plan, batch, halved, figures); break;
    }
}

void sweeptrials(const EnginePlan& plan, const TrialBatch& batch, std::size_t first, std::size_t count,
                 double* powers, std::size_t stride) {
    switch (batch.lanes) {
        case 8: lanes8::sweep(plan, batch, first, count, powers, stride); break;
        case 4: lanes4::sweep(plan, batch, first, count, powers, stride); break;
        default: lanes2::sweep(plan, batch, first, count, powers, stride); break;
    }
}

}  // namespace tarvo
