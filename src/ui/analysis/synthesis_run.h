#pragma once

#include <QObject>
#include <cstdint>
#include <exception>
#include <memory>

#include "analysis/filter_design.h"
#include "ui/analysis/worker_thread.h"

namespace tarvo {

// One design at a time by synthesizefilter on a thread of its own, for the designs that take
// longer than a window may stand still (a coupled-resonator band pass is tuned for up to a
// second or two), so that the window keeps answering and can be told to give one up.
//
// Every start ends in exactly one of `finished`, `failed` or `cancelled`, emitted on the
// thread that owns this object once the design's work is over. A design asked to stop ends
// in `cancelled` even when it was already done, so that nothing of it is ever taken.
class SynthesisRun : public QObject {
    Q_OBJECT

public:
    explicit SynthesisRun(QObject* parent = nullptr);
    // Asks a design still going to stop and waits for its thread, which stops within a stage
    // of the tuning.
    ~SynthesisRun() override;

    // Starts the design of `request`. Requires that none is going (running() is false).
    void start(FilterRequest request);
    // Asks the design that is going to stop; nothing when none is.
    void cancel();
    bool running() const { return worker_.running(); }

signals:
    void finished(std::shared_ptr<const FilterDesign> design);
    // What synthesizefilter threw, to be read where the entries are known.
    void failed(std::exception_ptr failure);
    void cancelled();

private:
    void end(std::uint64_t run, std::shared_ptr<const FilterDesign> design, std::exception_ptr failure);

    WorkerThread worker_;
};

}  // namespace tarvo
