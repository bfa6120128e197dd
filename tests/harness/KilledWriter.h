// A writer in a child process killed with SIGKILL at a random moment, for the crash tests of
// the stores. The child writes forever and reports the number of each step it finished on a
// pipe; the parent kills it after a random pause and collects the last number reported.
#pragma once
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <functional>
#include <optional>
#include <random>

struct KilledWriter {
    bool started = false;  // the pipe and the child were made
    int status = 0;        // as waitpid gives it
    std::optional<int> lastReported;
    bool killed() const { return started && WIFSIGNALED(status); }
};

/// Runs `writeForever(reportFd)` in a child and kills it `minPause` to `maxPause`
/// microseconds later; with `afterFirstReport`, the pause starts once the child reported a
/// first step, so a loaded machine still kills it mid-write rather than before it wrote.
inline KilledWriter killWriterAtRandom(const std::function<void(int reportFd)>& writeForever, std::mt19937& rng, int minPause, int maxPause,
                                       bool afterFirstReport = false) {
    KilledWriter out;
    int fds[2];
    if (pipe(fds) != 0) return out;
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return out;
    }
    if (child == 0) {
        close(fds[0]);
        writeForever(fds[1]);
        _exit(0);
    }
    out.started = true;
    close(fds[1]);
    int n = 0;
    if (afterFirstReport && read(fds[0], &n, sizeof n) == sizeof n) out.lastReported = n;
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(minPause, maxPause)(rng)));
    kill(child, SIGKILL);
    waitpid(child, &out.status, 0);
    while (read(fds[0], &n, sizeof n) == sizeof n) out.lastReported = n;
    close(fds[0]);
    return out;
}
