// Another program a test runs beside the server (nginx, Prometheus): started with its output
// in a file, ended (SIGTERM, then SIGKILL) and reaped when the test is done.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

class ExternalProgram {
public:
    /// `argv[0]` is looked up on PATH; stdout and stderr go to `outputFile`.
    ExternalProgram(const std::vector<std::string>& argv, const std::string& outputFile);
    ~ExternalProgram();
    ExternalProgram(const ExternalProgram&) = delete;
    ExternalProgram& operator=(const ExternalProgram&) = delete;

    /// False once it has exited (or never started).
    bool running();
    /// SIGTERM, up to `grace` for it to exit, then SIGKILL; always reaped.
    void stop(std::chrono::milliseconds grace = std::chrono::seconds(5));
    std::string output() const;

private:
    pid_t pid_ = -1;
    std::string outputFile_;
};

/// The full path of `program` on PATH (or in /usr/sbin and /sbin), "" when absent.
std::string findProgram(const std::string& program);
/// A port of 127.0.0.1 free a moment ago (for a program that must be told its port).
int freeLoopbackPort();
std::string readWholeFile(const std::string& path);

}  // namespace testing_support
