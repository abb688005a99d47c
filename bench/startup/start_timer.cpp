// start_timer PROBE PROGRAM [ARGS...]: starts PROGRAM once with PROBE (the first-expose
// probe library) preloaded and prints one line:
//   <shown us> <loaded us> <app us> <cpu us> <peak KiB>
// the microseconds from just before the fork to each point the probe noted (shown: the
// first window exposed and painted), the processor time the program used (user and
// system, which a busy machine inflates less than the wall time), and the peak resident
// memory of the whole run (ru_maxrss). Exits 1, with a message, when the program ended without reporting.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

long long monotonicnanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: start_timer PROBE PROGRAM [ARGS...]\n");
        return 2;
    }
    int channel[2];
    if (pipe(channel) != 0) {
        std::perror("pipe");
        return 1;
    }
    const long long startNs = monotonicnanoseconds();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return 1;
    }
    if (child == 0) {
        close(channel[0]);
        setenv("LD_PRELOAD", argv[1], 1);
        setenv("TARVO_STARTUP_PROBE_FD", std::to_string(channel[1]).c_str(), 1);
        execv(argv[2], argv + 2);
        std::perror("execv");
        _exit(127);
    }
    close(channel[1]);
    std::string report;
    char buffer[128];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(got));
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    long long loadedNs = 0, appNs = 0, shownNs = 0;
    if (std::sscanf(report.c_str(), "%lld %lld %lld", &loadedNs, &appNs, &shownNs) != 3 || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "start_timer: %s ended (status %d) without showing a window\n", argv[2], status);
        return 1;
    }
    const long long cpuUs = (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1'000'000LL +
                            usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    std::printf("%lld %lld %lld %lld %ld\n", (shownNs - startNs) / 1000, (loadedNs - startNs) / 1000,
                (appNs - startNs) / 1000, cpuUs, usage.ru_maxrss);
    return 0;
}
