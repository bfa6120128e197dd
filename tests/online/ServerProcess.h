// The real vantro-server as a child process on a free port of 127.0.0.1, with a SQLite file
// and a salt file in a folder of its own; stopped with SIGTERM and the folder removed.
#pragma once
#include "harness/TempFolder.h"

#include <sys/types.h>
#include <string>
#include <vector>

namespace testing_support {

class ServerProcess {
public:
    static constexpr const char* SALT = "Gm7Q2kLx9VbN4rTz8WcY3pHs6JdF1aEu";

    /// Starts the server and waits (up to `waitSeconds` of real time) until /healthz answers.
    explicit ServerProcess(double waitSeconds = 20, std::vector<std::string> extraArgs = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool running() const { return port_ != 0; }
    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// The server's log so far (its stderr).
    std::string log() const;
    /// SIGTERM and wait; the port answers nothing afterwards.
    void stop();
    /// Gone at once, as a crashed server is.
    void kill();

private:
    TempFolder folder_;  // the server's salt, database and log, removed with it
    std::string dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace testing_support
