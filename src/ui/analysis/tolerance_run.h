#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

#include "analysis/frequency_sweep.h"
#include "analysis/ladder.h"
#include "analysis/requirement_mask.h"
#include "analysis/tolerance_analysis.h"
#include "ui/analysis/worker_thread.h"

namespace tarvo {

// Everything one tolerance analysis reads, copied, so that the thread that runs it
// shares nothing with the window.
struct ToleranceJob {
    Ladder nominal;
    RequirementMask mask;
    ToleranceSettings settings;
    SweepSpan envelopeSpan;
};

// One tolerance analysis at a time, run by runtolerance on a thread of its own so that
// the window keeps answering; the engine spreads the trials over its own threads.
//
// Every start ends in exactly one of `finished`, `cancelled` or `failed`, emitted on the
// thread that owns this object, after the run's work is over; `progressed` comes only
// between the start and that end. A run asked to stop ends in `cancelled` even when its
// last trial was already done, so that nothing of it is ever taken as a result.
class ToleranceRun : public QObject {
    Q_OBJECT

public:
    explicit ToleranceRun(QObject* parent = nullptr);
    // Asks a run still going to stop and waits for its thread, which the engine lets go
    // within its stop latency.
    ~ToleranceRun() override;

    // Starts `job`. Requires that no run is going (running() is false). Waits for the
    // thread of a run that has already ended to return.
    void start(ToleranceJob job);
    // Asks the run that is going to stop; nothing when none is.
    void cancel();
    // From start until its ending signal has been emitted.
    bool running() const { return worker_.running(); }
    // A stop was asked of the run that is going.
    bool cancelling() const { return worker_.stopasked(); }

signals:
    void progressed(qint64 doneTrials, qint64 totalTrials);
    void finished(std::shared_ptr<const ToleranceResult> result);
    void cancelled();
    // The engine refused the job or failed on it; `message` is fit for the user.
    void failed(const QString& message);

private:
    // Runs on the GUI thread for each report the worker posts; `run` tells whose.
    void report(std::uint64_t run, std::int64_t done, std::int64_t total);
    void end(std::uint64_t run, std::shared_ptr<const ToleranceResult> result, const QString& failure);

    WorkerThread worker_;
};

}  // namespace tarvo
