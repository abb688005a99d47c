#include "ui/analysis/tolerance_run.h"

#include <QMetaObject>
#include <exception>
#include <utility>

#include "text/errors.h"

namespace tarvo {
namespace {

// Progress goes to the window at most once per thousandth of the run: the engine may
// report far more often than a progress bar can show.
constexpr std::int64_t kProgressSteps = 1000;

}  // namespace

ToleranceRun::ToleranceRun(QObject* parent) : QObject(parent) {}

ToleranceRun::~ToleranceRun() { worker_.stopandwait(); }

void ToleranceRun::start(ToleranceJob job) {
    worker_.start([this, job = std::move(job)](std::uint64_t run, std::stop_token stop) {
        std::int64_t lastStep = -1;
        const ToleranceProgress progress = [this, run, &lastStep](std::int64_t done, std::int64_t total) {
            const std::int64_t step = total > 0 ? done * kProgressSteps / total : kProgressSteps;
            if (step == lastStep) return;
            lastStep = step;
            QMetaObject::invokeMethod(this, [this, run, done, total] { report(run, done, total); },
                                      Qt::QueuedConnection);
        };
        std::shared_ptr<const ToleranceResult> result;
        QString failure;
        try {
            result = std::make_shared<const ToleranceResult>(
                runtolerance(job.nominal, job.mask, job.settings, job.envelopeSpan, stop, progress));
        } catch (const ToleranceCancelled&) {
            // Neither a result nor a failure: `end` reports the cancel.
        } catch (const Error& error) {
            failure = QString::fromStdString(error.message());
        } catch (const std::exception& error) {
            // Memory, for one: still the user's to see, and the window goes on.
            failure = QString::fromLocal8Bit(error.what());
        }
        // Queued to this object: dropped unseen when the object is gone before it runs.
        QMetaObject::invokeMethod(
            this, [this, run, result = std::move(result), failure] { end(run, result, failure); },
            Qt::QueuedConnection);
    });
}

void ToleranceRun::cancel() { worker_.cancel(); }

void ToleranceRun::report(std::uint64_t run, std::int64_t done, std::int64_t total) {
    if (!worker_.current(run) || worker_.stopasked()) return;
    emit progressed(done, total);
}

void ToleranceRun::end(std::uint64_t run, std::shared_ptr<const ToleranceResult> result, const QString& failure) {
    const std::optional<bool> ended = worker_.takeend(run);
    if (!ended) return;
    const bool stopAsked = *ended;
    if (!failure.isEmpty() && !stopAsked) {
        emit failed(failure);
    } else if (result && !stopAsked) {
        emit finished(std::move(result));
    } else {
        emit cancelled();
    }
}

}  // namespace tarvo
