// Preloaded (LD_PRELOAD) into a Qt program by start_timer, it notes on the monotonic
// clock when the program reached three points of its start-up and then ends it:
//   loaded:  every library is mapped and relocated (this library's own initialiser);
//   app:     QCoreApplication has connected to the window system (a pre-routine, which
//            Qt calls at the end of the application object's set-up);
//   shown:   the first window was exposed and the event that exposed it, its painting
//            included, has been handled (a zero-timer queued from the expose event).
// The three times, in nanoseconds, go as one line to the file descriptor named by
// TARVO_STARTUP_PROBE_FD; the process then ends with _exit(0), so its peak memory is
// the peak up to the shown window. The program itself is not changed: Tarvo and the
// bare window are measured by exactly the same code.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

long long monotonicnanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

long long loadedNs = 0;
long long appNs = 0;

[[noreturn]] void reportandexit() {
    const long long shownNs = monotonicnanoseconds();
    if (const char* fd = std::getenv("TARVO_STARTUP_PROBE_FD")) {
        dprintf(std::atoi(fd), "%lld %lld %lld\n", loadedNs, appNs, shownNs);
    }
    _exit(0);
}

class ExposeProbe final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!armed_ && event->type() == QEvent::Expose && watched->isWindowType()) {
            armed_ = true;
            QTimer::singleShot(0, [] { reportandexit(); });
        }
        return false;
    }

private:
    bool armed_ = false;
};

void installprobe() {
    appNs = monotonicnanoseconds();
    QCoreApplication::instance()->installEventFilter(new ExposeProbe);
}

[[gnu::constructor]] void noteloaded() { loadedNs = monotonicnanoseconds(); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installprobe)
