// A program started by a benchmark: its stderr read line by line, its CPU time sampled from
// /proc, stopped with SIGTERM. Bounded waits everywhere: a program that hangs fails the run.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

/// A display to open windows on (scripts/run-bench starts Xvfb when there is none).
inline bool displayPresent() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wl && *wl);
}

/// The middle of a few noisy samples; -1 for none.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

class ChildProcess {
public:
    using Clock = std::chrono::steady_clock;

    /// Starts `args` with `extraEnv` ("NAME=value") added to this process's environment.
    ChildProcess(std::vector<std::string> args, std::vector<std::string> extraEnv = {}) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (char** e = environ; *e; ++e) envp.push_back(*e);
        for (auto& e : extraEnv) envp.push_back(e.data());
        envp.push_back(nullptr);
        started_ = Clock::now();
        const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            pid_ = -1;
            close(out[0]);
            return;
        }
        fd_ = out[0];
    }
    ~ChildProcess() { stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running() const { return pid_ > 0; }
    Clock::time_point started() const { return started_; }
    /// Everything read from stderr so far.
    const std::string& seen() const { return seen_; }

    /// Reads stderr until it holds `marker`; false when the program ends or goes quiet for
    /// `quietSeconds` first.
    bool waitForText(const std::string& marker, int quietSeconds = 20) {
        while (seen_.find(marker) == std::string::npos)
            if (!readSome(quietSeconds * 1000)) return false;
        return true;
    }

    /// User plus system CPU seconds the program has used so far; negative when unknown.
    double cpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) return -1;
        std::istringstream fields(stat.substr(close + 2));
        std::string f;
        long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> f; ++i) {
            if (i == 14) utime = std::stoll(f);
            if (i == 15) stime = std::stoll(f);
        }
        return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    /// The share of one core the program uses over the next `measured` (sleeping meanwhile);
    /// negative when unknown.
    double coresOver(Clock::duration measured) const {
        const auto t0 = Clock::now();
        const double cpu0 = cpuSeconds();
        std::this_thread::sleep_for(measured);
        const double cpu1 = cpuSeconds();
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        return cpu0 >= 0 && cpu1 >= 0 && wall > 0 ? (cpu1 - cpu0) / wall : -1;
    }

    /// Asks the program to end, reads what it still says, and waits for it.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        while (readSome(5000)) {}
        close(fd_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    bool readSome(int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buf[4096];
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        seen_.append(buf, static_cast<size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::string seen_;
    Clock::time_point started_;
};
