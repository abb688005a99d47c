#include "ui/analysis/synthesis_run.h"

#include <QMetaObject>
#include <utility>

namespace tarvo {

SynthesisRun::SynthesisRun(QObject* parent) : QObject(parent) {}

SynthesisRun::~SynthesisRun() { worker_.stopandwait(); }

void SynthesisRun::start(FilterRequest request) {
    worker_.start([this, request = std::move(request)](std::uint64_t run, std::stop_token stop) {
        std::shared_ptr<const FilterDesign> design;
        std::exception_ptr failure;
        try {
            design = std::make_shared<const FilterDesign>(synthesizefilter(request, stop));
        } catch (const DesignStopped&) {
            // Neither a design nor a failure: `end` reports the cancel.
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued to this object: dropped unseen when the object is gone before it runs.
        QMetaObject::invokeMethod(
            this, [this, run, design = std::move(design), failure] { end(run, design, failure); },
            Qt::QueuedConnection);
    });
}

void SynthesisRun::cancel() { worker_.cancel(); }

void SynthesisRun::end(std::uint64_t run, std::shared_ptr<const FilterDesign> design, std::exception_ptr failure) {
    const std::optional<bool> ended = worker_.takeend(run);
    if (!ended) return;
    if (*ended) {
        emit cancelled();
    } else if (failure) {
        emit failed(failure);
    } else {
        emit finished(std::move(design));
    }
}

}  // namespace tarvo
