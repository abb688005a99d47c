#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>

#include "analysis/tolerance_analysis.h"

namespace tarvo {

// Runs work(thread, stopped) for thread = 0 .. threads − 1, each on a thread of its own,
// while the calling thread calls progress(done(), total) every 20 ms (when a progress is
// given). stopped() tells a worker to give up: it turns true as soon as `stop` is
// requested or another worker has thrown. Returns when every worker has ended; then
// rethrows the first exception a worker threw, else throws ToleranceCancelled when `stop`
// was requested.
void runthreads(int threads, std::stop_token stop, const ToleranceProgress& progress,
                const std::function<std::int64_t()>& done, std::int64_t total,
                const std::function<void(int thread, const std::function<bool()>& stopped)>& work);

}  // namespace tarvo
