/*
 * Runs Chromium once per call and collects the DOM it prints through a pipe, while its stderr goes
 * to a log file. The parent reads the pipe to its end and only then waits for the child. When no
 * DOM came, complaint() turns the log, or failing that the exit status, into a reason for the
 * caller.
 */
#include "HeadlessBrowser.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace testing_support {

std::string findChromium() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // With <= a last empty piece is still visited without substr throwing. For "/a:/b" start goes
    // 0, 3, 6 and stops, as 6 is past the size 5. An empty piece gives plain "chromium", whose
    // parent path is empty, so it is passed over.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const auto candidate = std::filesystem::path(dirs.substr(start, end - start)) / "chromium";
        if (!candidate.parent_path().empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

namespace {
// The line that says why the browser gave up: its first FATAL or ERROR line, else its last.
std::string complaint(const std::string& logFile, int status) {
    std::ifstream in(logFile);
    std::string line, first, last;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        last = line;
        if (first.empty() && (line.find("FATAL") != std::string::npos || line.find("ERROR") != std::string::npos)) first = line;
    }
    std::string reason = !first.empty() ? first : last;
    // An empty log leaves the wait status as the one clue: a failed execv shows up here as status
    // 127.
    if (reason.empty()) {
        reason = WIFEXITED(status) ? "it exited with status " + std::to_string(WEXITSTATUS(status)) + " and said nothing"
                                   : "it was killed by signal " + std::to_string(WTERMSIG(status));
    }
    constexpr size_t MAX_REASON_CHARS = 400;
    if (reason.size() > MAX_REASON_CHARS) reason = reason.substr(0, MAX_REASON_CHARS) + "...";
    return reason;
}
}  // namespace

BrowserRun dumpDom(const std::string& browser, const std::string& url, const std::string& folder) {
    const std::string profile = folder + "/profile", logFile = folder + "/browser.log";
    std::vector<std::string> args = {browser, "--headless", "--disable-gpu", "--no-first-run",
                                     "--disable-background-networking", "--disable-component-update",
                                     "--disable-sync", "--user-data-dir=" + profile, "--dump-dom", url};
    // Chromium will not start its sandbox as root; a normal user keeps it.
    if (geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
    BrowserRun run;
    int out[2];
    if (pipe(out) != 0) return {"", "no pipe for the browser's output"};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        // Descriptor 1 now holds the pipe's write end, so both originals can go.
        close(out[0]);
        close(out[1]);
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (log >= 0) dup2(log, 2);
        // Its crash reports and caches go to the test's folder, not the user's home.
        setenv("HOME", folder.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(browser.c_str(), argv.data());
        _exit(127);
    }
    // The parent must drop its own write end, or read would never report the end of the output.
    close(out[1]);
    std::array<char, 4096> buffer;
    ssize_t n;
    while ((n = read(out[0], buffer.data(), buffer.size())) > 0) run.dom.append(buffer.data(), static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    // Waiting comes after reading: a child with more output than the pipe holds would block on its
    // write and never exit.
    waitpid(pid, &status, 0);
    if (run.dom.empty()) run.reason = complaint(logFile, status);
    return run;
}

}  // namespace testing_support
