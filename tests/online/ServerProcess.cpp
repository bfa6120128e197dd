/*
 * Starts a server binary as a child process and ties its lifetime to an object. The constructor
 * writes the salt file, forks, and polls the child's log for its port, then asks /healthz until
 * that answers "ok". Only then is port_ set, so running() is false after a timeout or an early
 * exit. pid_ above zero means there is still a child to end, and stop() and kill() both reset it
 * with port_.
 */
#include "ServerProcess.h"

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testing_support {

namespace {
// A file that can't be opened gives an empty string, so a poll made before the child has created
// its log finds no match and tries again.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

ServerProcess::ServerProcess(double waitSeconds, std::vector<std::string> extraArgs) {
    dir_ = folder_.str();
    {
        std::ofstream salt(dir_ + "/salt");
        salt << SALT << "\n";
    }
    std::filesystem::permissions(dir_ + "/salt", std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string logPath = dir_ + "/server.log";
    pid_ = fork();
    if (pid_ == 0) {
        // The child leaves through _exit, so destructors and exit handlers copied from the parent
        // don't run here and the parent's folder stays in place.
        if (chdir(dir_.c_str()) != 0) _exit(126);
        if (!std::freopen(logPath.c_str(), "w", stderr)) _exit(126);
        unsetenv("VANTRO_HASH_SALT");
        std::vector<std::string> args = {VANTRO_SERVER_BINARY, "--listen",     "127.0.0.1:0", "--db", "sqlite:" + dir_ + "/test.db",
                                         "--salt-file",        dir_ + "/salt", "--threads",   "8"};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(VANTRO_SERVER_BINARY, argv.data());
        _exit(127);
    }
    // The server logs the port it picked; then /healthz says when its store answers.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    const std::regex serving(R"(serving http://127\.0\.0\.1:(\d+))");
    int port = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch m;
        const std::string text = readAll(logPath);
        if (port == 0 && std::regex_search(text, m, serving)) port = std::stoi(m[1]);
        if (port != 0) {
            httplib::Client client("127.0.0.1", port);
            client.set_connection_timeout(1, 0);
            if (auto res = client.Get("/healthz"); res && res->status == 200 && res->body == "ok") {
                port_ = port;
                return;
            }
        }
        // The child has ended and is now reaped. Its pid may be reused, so it is forgotten and
        // stop() won't signal a stranger.
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

ServerProcess::~ServerProcess() { stop(); }

std::string ServerProcess::log() const { return readAll(dir_ + "/server.log"); }

void ServerProcess::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            port_ = 0;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid_, SIGKILL);
    // This wait blocks, but SIGKILL can't be caught, and the wait keeps the child from staying a
    // zombie.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    port_ = 0;
}

void ServerProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    port_ = 0;
}

}  // namespace testing_support
