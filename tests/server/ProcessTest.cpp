// vantro-server started as a program: refuses to run without a salt, serves, and stops
// cleanly on SIGTERM.
#include "TestStores.h"

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The pid can be signalled until waitExit() has reaped it. logPath names the file that takes the
// child's stderr, so it is where a test finds the reason for a refused start.
struct Child {
    pid_t pid = -1;
    std::string logPath;
};

// Forks and returns at once, before the server has started, so a caller must next wait with
// servingPort() or waitExit(). The child runs inside `dir`, which is why tests can pass a bare
// "salt" as the salt file. withSalt = false only removes the environment variable; true leaves the
// inherited environment as it is.
Child start(const std::vector<std::string>& args, const std::string& dir, bool withSalt) {
    Child c;
    c.logPath = dir + "/server.log";
    c.pid = fork();
    if (c.pid == 0) {
        // The codes 126 and 127 differ from the 2 that the refusal tests expect, so a failed
        // launch can't pass for a refusal. _exit() is used because the child must not run the exit
        // handlers it copied from the test program.
        if (chdir(dir.c_str()) != 0) _exit(126);
        // Must come before execv(): the new program inherits the open descriptor, so its stderr
        // goes on into this file.
        std::freopen(c.logPath.c_str(), "w", stderr);
        if (!withSalt) unsetenv("VANTRO_HASH_SALT");
        std::vector<std::string> all = {VANTRO_SERVER_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        // The pointers lead into the strings of `all`, so `all` must not change or go out of scope
        // before execv(). The list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(VANTRO_SERVER_BINARY, argv.data());
        _exit(127);
    }
    return c;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Polls every 10 ms and returns the exit code, or 128 plus the signal number when a signal ended
// the process: a server killed by an unhandled SIGTERM gives 128 + 15 = 143, not the 0 of a clean
// stop. On a timeout the result is -1.
int waitExit(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(10ms);
    }
    // SIGKILL can't be caught, so the blocking waitpid() that follows ends, and it reaps the child
    // so that no zombie stays behind.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// The port a server started on port 0 names in its log, or 0 when it never says.
int servingPort(const std::string& logPath) {
    const std::regex serving(R"(serving http://127\.0\.0\.1:(\d+))");
    // At least 2000 * 10 ms = 20 s. The whole log is read again in each round, because the line
    // may appear at any moment.
    for (int i = 0; i < 2000; ++i) {  // generous: a loaded machine starts slowly
        std::smatch m;
        // Kept in a named variable because the match holds iterators into this string.
        const std::string log = readFile(logPath);
        if (std::regex_search(log, m, serving)) return std::stoi(m[1]);
        std::this_thread::sleep_for(10ms);
    }
    return 0;
}

// Port 0 lets the system choose a free port, so tests don't collide. Exit code and message are
// both checked, since the code alone doesn't tell which refusal it was.
TEST(ServerProcess, RefusesToStartWithoutASalt) {
    testing_support::TempDir dir;
    Child c = start({"--listen", "127.0.0.1:0"}, dir.path(), false);
    EXPECT_EQ(waitExit(c.pid, 5s), 2);
    EXPECT_NE(readFile(c.logPath).find("no hash salt"), std::string::npos);
}

// A salt is supplied so that the proxy list is the only reason left to refuse. The first range is
// valid and the second has a prefix longer than the 32 bits of an IPv4 address; the message must
// name just the second.
TEST(ServerProcess, RefusesToStartOnAMalformedProxyRange) {
    testing_support::TempDir dir;
    testing_support::writePrivateFile(dir.path() + "/salt", testing_support::randomHex(16) + "\n");
    Child c = start({"--listen", "127.0.0.1:0", "--salt-file", "salt", "--trusted-proxy", "10.0.0.0/8,10.1.2.3/99"}, dir.path(), true);
    EXPECT_EQ(waitExit(c.pid, 5s), 2);
    EXPECT_NE(readFile(c.logPath).find("--trusted-proxy: \"10.1.2.3/99\" is not an address range"), std::string::npos)
        << readFile(c.logPath);
}

TEST(ServerProcess, ServesAndStopsOnSigterm) {
    testing_support::TempDir dir;
    testing_support::writePrivateFile(dir.path() + "/salt", testing_support::randomHex(16) + "\n");
    Child c = start({"--listen", "127.0.0.1:0", "--salt-file", "salt"}, dir.path(), true);
    const int port = servingPort(c.logPath);
    ASSERT_NE(port, 0) << readFile(c.logPath);
    httplib::Client client("127.0.0.1", port);
    auto res = client.Get("/healthz");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "ok");
    kill(c.pid, SIGTERM);
    EXPECT_EQ(waitExit(c.pid, 10s), 0);
    // Read only after the exit, when the buffered access lines have been written out.
    const std::string log = readFile(c.logPath);
    EXPECT_NE(log.find("stopping on signal 15"), std::string::npos) << log;
    EXPECT_NE(log.find("access 127.0.0.1 GET /healthz 200"), std::string::npos) << log;
    EXPECT_TRUE(std::ifstream(dir.path() + "/vantro-server.db").good()) << "the default store is a file in the working folder";
}

// Log rotation: the old file keeps what was written before SIGHUP, a new one what comes after,
// no line is lost and the server never stops.
TEST(ServerProcess, SighupReopensTheLogFile) {
    testing_support::TempDir dir;
    testing_support::writePrivateFile(dir.path() + "/salt", testing_support::randomHex(16) + "\n");
    const std::string logFile = dir.path() + "/server.log.d";
    Child c = start({"--listen", "127.0.0.1:0", "--salt-file", "salt", "--log", logFile}, dir.path(), true);
    // With --log the serving line goes to that file, so the port is looked up there, while
    // c.logPath still holds what the server printed on stderr.
    const int port = servingPort(logFile);
    ASSERT_NE(port, 0) << readFile(c.logPath);
    httplib::Client client("127.0.0.1", port);
    ASSERT_TRUE(client.Get("/before-rotation"));
    // A rename doesn't touch the server's open descriptor: it keeps writing to the renamed file
    // until SIGHUP makes it open the old path again.
    ASSERT_EQ(std::rename(logFile.c_str(), (logFile + ".1").c_str()), 0);
    kill(c.pid, SIGHUP);
    // The signal is handled at some later moment, so the new file has to be waited for.
    for (int i = 0; i < 2000 && !std::ifstream(logFile).good(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(std::ifstream(logFile).good()) << "SIGHUP made no new log file";
    std::string fresh;
    for (int i = 0; i < 500 && fresh.find("/after-rotation") == std::string::npos; ++i) {
        ASSERT_TRUE(client.Get("/after-rotation")) << "the server stopped on SIGHUP";
        std::this_thread::sleep_for(20ms);
        kill(c.pid, SIGHUP);  // also flushes the buffered access lines
        fresh = readFile(logFile);
    }
    EXPECT_NE(fresh.find("/after-rotation"), std::string::npos) << fresh;
    const std::string rotated = readFile(logFile + ".1");
    EXPECT_NE(rotated.find("serving http://"), std::string::npos) << "the old file keeps what came before:\n" << rotated;
    // Those requests were sent only after the new file existed, so none of their lines may be in
    // the old one.
    EXPECT_EQ(rotated.find("/after-rotation"), std::string::npos);
    // An access line is written once its answer is out, so it may land on either side of
    // the rotation, but never on both and never nowhere.
    const bool beforeInOld = rotated.find("/before-rotation") != std::string::npos;
    const bool beforeInNew = fresh.find("/before-rotation") != std::string::npos;
    // Unequal flags mean exactly one file has the line: both true would be a duplicate, both false
    // a loss.
    EXPECT_NE(beforeInOld, beforeInNew) << "old:\n" << rotated << "new:\n" << fresh;
    kill(c.pid, SIGTERM);
    EXPECT_EQ(waitExit(c.pid, 10s), 0);
}
}  // namespace

namespace {
TEST(ServerProcess, ASecondServerOnABusyPortRefusesToStart) {
    testing_support::TempDir dir;
    testing_support::writePrivateFile(dir.path() + "/salt", testing_support::randomHex(16) + "\n");
    Child first = start({"--listen", "127.0.0.1:0", "--salt-file", "salt"}, dir.path(), true);
    const int port = servingPort(first.logPath);
    ASSERT_NE(port, 0) << readFile(first.logPath);

    // A folder of its own gives the second server its own salt, store and log, which leaves the
    // port as the only thing the two can clash over.
    testing_support::TempDir other;
    testing_support::writePrivateFile(other.path() + "/salt", testing_support::randomHex(16) + "\n");
    Child second = start({"--listen", "127.0.0.1:" + std::to_string(port), "--salt-file", "salt"}, other.path(), true);
    const int status = waitExit(second.pid, 10s);
    EXPECT_NE(status, 0) << "the port is taken: sharing it would split the players between two stores";
    EXPECT_NE(readFile(second.logPath).find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos)
        << readFile(second.logPath);
    kill(first.pid, SIGTERM);
    EXPECT_EQ(waitExit(first.pid, 10s), 0);
}
}  // namespace
