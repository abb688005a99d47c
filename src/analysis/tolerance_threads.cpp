#include "analysis/tolerance_threads.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvo {
namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(20);

}  // namespace

void runthreads(int threads, std::stop_token stop, const ToleranceProgress& progress,
                const std::function<std::int64_t()>& done, std::int64_t total,
                const std::function<void(int thread, const std::function<bool()>& stopped)>& work) {
    std::mutex mutex;
    std::condition_variable finished;
    int running = threads;
    std::exception_ptr failure;
    {
        std::vector<std::jthread> workers;
        workers.reserve(static_cast<std::size_t>(threads));
        for (int thread = 0; thread < threads; ++thread) {
            workers.emplace_back([&, thread](std::stop_token token) {
                const std::function<bool()> stopped = [&] { return token.stop_requested() || stop.stop_requested(); };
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

}  // namespace tarvo
