#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>

namespace tarvo {

// One piece of long work at a time on a thread of its own, for a window's run object
// (ToleranceRun, SynthesisRun) that reports on its own thread how the work ended. Each start
// is numbered; the work posts its end back with that number, and only the end of the last
// start, while it is still going, is taken (takeend): an end that comes after a later start,
// or after the object stopped waiting, is dropped unseen.
class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    ~WorkerThread() { stopandwait(); }

    // Runs work(run, stop) on a new thread and returns run, this start's number. Requires that
    // no work is going; waits for the thread of work that has already ended to return.
    template <class Work>
    std::uint64_t start(Work work) {
        if (thread_.joinable()) thread_.join();
        const std::uint64_t run = ++runNumber_;
        running_ = true;
        thread_ = std::jthread([run, work = std::move(work)](std::stop_token stop) mutable { work(run, stop); });
        return run;
    }

    // Asks the work that is going to stop; nothing when none is.
    void cancel() {
        if (running_) thread_.request_stop();
    }

    // From start until takeend has taken its end.
    bool running() const { return running_; }

    // A stop was asked of the work that is going.
    bool stopasked() const { return running_ && thread_.get_stop_token().stop_requested(); }

    // Whether `run` is the work going now: its reports are still wanted.
    bool current(std::uint64_t run) const { return run == runNumber_ && running_; }

    // The end of `run` as its work posted it: nothing when it is not the work going now;
    // else the work is over, and the answer says whether a stop was asked of it.
    std::optional<bool> takeend(std::uint64_t run) {
        if (!current(run)) return std::nullopt;
        const bool stopAsked = thread_.get_stop_token().stop_requested();
        running_ = false;
        return stopAsked;
    }

    // Asks any work still going to stop and waits for its thread. The run object calls it
    // from its own destructor, while the object the work posts to is still whole.
    void stopandwait() {
        thread_.request_stop();
        if (thread_.joinable()) thread_.join();
    }

private:
    std::uint64_t runNumber_ = 0;  // of the last start
    bool running_ = false;
    std::jthread thread_;
};

}  // namespace tarvo
