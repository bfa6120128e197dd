// The server behind a real nginx (the site file we ship, started by the test as this user):
// players keep their own rate-limit buckets, a flood from one of them is still cut off, a
// forged X-Forwarded-For is believed from nobody else, and no digest reaches nginx's logs.
#include "ExternalProgram.h"
#include "RawClient.h"
#include "ServerHarness.h"

#include "harness/ClosedPort.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <thread>

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

// nginx with our site in front of 127.0.0.1:`upstream`, everything in its own folder.
class Nginx {
public:
    // Rewrites the shipped site file for a private port, upstream and log folder, then starts
    // nginx and waits until it accepts a connection. Failure does not throw: ready() stays false
    // and why() holds the output of the last failed attempt, so the caller can skip.
    explicit Nginx(int upstream) {
        std::string site = readWholeFile(std::string(VANTRO_SOURCE_DIR) + "/server/deploy/nginx-site.conf");
        // The shipped listen lines must go before the test's own is added, as this pattern would
        // remove that one too.
        site = std::regex_replace(site, std::regex("\n *listen [^\n]*"), "");
        site = std::regex_replace(site, std::regex("server_name _;"), "server_name _;\n    listen 127.0.0.1:PORT;");
        site = std::regex_replace(site, std::regex("127\\.0\\.0\\.1:8765"), "127.0.0.1:" + std::to_string(upstream));
        site = std::regex_replace(site, std::regex("/var/log/nginx/"), dir_.path() + "/");
        // Another process can take the free port before nginx binds it, so each attempt picks a
        // new one. PORT stays in site as a placeholder and is filled in afresh each time.
        for (int attempt = 0; attempt < 5 && !ready_; ++attempt) {
            port_ = freeLoopbackPort();
            // The unnamed stream closes at the end of the statement, so the file is complete on
            // disk before nginx reads it.
            std::ofstream(dir_.path() + "/site.conf") << std::regex_replace(site, std::regex("PORT"), std::to_string(port_));
            // Without daemon and master process, nginx stays the very process that program_
            // started, so running() and stop() act on the server itself.
            std::ofstream(dir_.path() + "/nginx.conf") << "daemon off;\nmaster_process off;\npid " << dir_.path() << "/nginx.pid;\n"
                                                       << "error_log " << dir_.path() << "/error.log warn;\n"
                                                       << "events { worker_connections 512; }\nhttp {\n"
                                                       << temporaryPaths() << "  include " << dir_.path() << "/site.conf;\n}\n";
            program_ = std::make_unique<ExternalProgram>(
                std::vector<std::string>{"nginx", "-p", dir_.path(), "-c", dir_.path() + "/nginx.conf", "-e", dir_.path() + "/error.log"},
                dir_.path() + "/nginx.out");
            const auto giveUp = std::chrono::steady_clock::now() + 10s;
            // An nginx that exits early, for instance over a taken port, ends the wait at once
            // instead of after 10 seconds.
            while (!ready_ && program_->running() && std::chrono::steady_clock::now() < giveUp) {
                RawClient probe(port_);
                ready_ = probe.connected();
                if (!ready_) std::this_thread::sleep_for(20ms);
            }
            if (!ready_) {
                why_ = program_->output() + readWholeFile(dir_.path() + "/error.log");
                program_->stop();
            }
        }
    }
    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }
    int port() const { return port_; }
    std::string accessLog() const { return readWholeFile(dir_.path() + "/vantro-access.log"); }
    std::string errorLogs() const {
        return readWholeFile(dir_.path() + "/error.log") + readWholeFile(dir_.path() + "/vantro-error.log") + program_->output();
    }

private:
    // nginx's built-in temporary folders may not be writable for an ordinary user, so all five are
    // moved into the test's folder.
    std::string temporaryPaths() const {
        std::string out;
        for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
            out += std::string("  ") + kind + "_temp_path " + dir_.path() + "/" + kind + ";\n";
        }
        return out;
    }
    // Declared before program_ and so destroyed after it: the folder outlasts the object that runs
    // nginx in it.
    TempDir dir_;
    std::unique_ptr<ExternalProgram> program_;
    int port_ = 0;
    bool ready_ = false;
    std::string why_;
};

// The HTTP status of a GET to 127.0.0.1:`port` sent from `from`, with extra header lines.
Reply getVia(int port, const std::string& from, const std::string& target, const std::string& headers = "") {
    RawClient client(port, from);
    // Connection: close makes the server end the connection after its reply, so receive returns
    // then and does not wait out its 10 seconds.
    client.send(getRequest(target, headers + "Connection: close\r\n"));
    const std::string reply = client.receive(10s);
    const auto headEnd = reply.find("\r\n\r\n");
    if (reply.rfind("HTTP/1.1 ", 0) != 0 || headEnd == std::string::npos) return {};
    // "HTTP/1.1 " is nine characters long, so "HTTP/1.1 429 ..." gives 429. The body is what
    // follows the blank line, as it arrived.
    return {std::stoi(reply.substr(9, 3)), reply.substr(headEnd + 4)};
}

// Runs a server on SQLite with nginx in front of it. Tests reach the server through
// nginx_->port(), or directly through srv_->port() to act as a peer that is not trusted.
class ReverseProxy : public ::testing::Test {
protected:
    void SetUp() override {
        if (findProgram("nginx").empty()) GTEST_SKIP() << "nginx is not installed (scripts/setup test)";
        auto config = ServerHarness::defaultConfig();
        config.trustedProxies = server::TrustedProxies(addressRanges("127.0.0.1/32"));
        // 30 at once as by default, but refilled slowly enough that a slow run gains no token.
        config.loginBurstPerAddress = 30;
        // At 0.5 a minute one token takes two minutes to come back, so the exact counts of 30 and
        // 5 hold unless a test runs that long.
        config.loginsPerMinutePerAddress = 0.5;
        srv_ = std::make_unique<ServerHarness>(*store_.store(), config);
        nginx_ = std::make_unique<Nginx>(srv_->port());
        if (!nginx_->ready()) GTEST_SKIP() << "nginx cannot run here: " << nginx_->why();
    }
    // Signs up `count` accounts named prefix1... through `port` from `from`; the statuses.
    std::vector<int> signups(int port, const std::string& prefix, int count, const std::function<std::string(int)>& from,
                             const std::function<std::string(int)>& headers) {
        std::vector<int> out;
        for (int i = 1; i <= count; ++i) {
            const Reply r = getVia(port, from(i), accountTarget(signupMessage(prefix + std::to_string(i), "secret1")), headers(i));
            out.push_back(r.status == 200 && ServerHarness::statusOf(r) == "ok" ? 200 : r.status);
        }
        return out;
    }

    // The server holds the store and nginx forwards to the server, so they are declared in this
    // order and destroyed in reverse.
    TestStore store_{"sqlite"};
    std::unique_ptr<ServerHarness> srv_;
    std::unique_ptr<Nginx> nginx_;
};

int countStatus(const std::vector<int>& statuses, int status) {
    return static_cast<int>(std::count(statuses.begin(), statuses.end(), status));
}
std::string none(int) { return ""; }

TEST_F(ReverseProxy, EachForwardedPlayerHasABucketOfTheirOwn) {
    const auto statuses = signups(
        nginx_->port(), "player", 35, [](int i) { return "127.0.1." + std::to_string(i); }, none);
    EXPECT_EQ(countStatus(statuses, 200), 35) << "35 players behind one proxy are not one bucket";
    EXPECT_TRUE(srv_->logContains("signup from 127.0.1.35: account created")) << "logs name the player, not the proxy";
    ASSERT_TRUE(srv_->waitForLog("access 127.0.1.35 GET /activate/mobile_account.php 200"));
}

TEST_F(ReverseProxy, AFloodFromOneForwardedAddressIsCutOffWhateverItClaims) {
    // Each request claims another origin; nginx appends the real one, which is what counts.
    const auto statuses = signups(
        nginx_->port(), "flood", 35, [](int) { return std::string("127.0.1.200"); },
        [](int i) { return "X-Forwarded-For: 198.51.100." + std::to_string(i) + "\r\n"; });
    // The bucket of the real address holds 30, so 5 of the 35 are refused. Were the claimed
    // addresses believed, each request would have a bucket of its own and none would be.
    EXPECT_EQ(countStatus(statuses, 200), 30);
    EXPECT_EQ(countStatus(statuses, 429), 5);
    EXPECT_TRUE(srv_->logContains("account request from 127.0.1.200 refused: too many account requests from this address"));
}

TEST_F(ReverseProxy, AForgedHeaderFromAnUntrustedPeerIsIgnored) {
    const auto statuses = signups(
        srv_->port(), "forger", 35, [](int) { return std::string("127.0.0.2"); },
        [](int i) { return "X-Forwarded-For: 203.0.113." + std::to_string(i) + "\r\n"; });
    EXPECT_EQ(countStatus(statuses, 200), 30);
    EXPECT_EQ(countStatus(statuses, 429), 5);
    EXPECT_FALSE(srv_->logContains("203.0.113."));
}

TEST_F(ReverseProxy, NginxLogsNoPasswordDigest) {
    const std::string target = accountTarget(signupMessage("secretive", "secret1"));
    ASSERT_EQ(ServerHarness::statusOf(getVia(nginx_->port(), "127.0.0.1", target)), "ok");
    // The first 24 characters of the packed message, after the five of "data=", are enough to find
    // it in a log.
    const std::string data = target.substr(target.find("data=") + 5, 24);
    // nginx may write its access line after the client already has the reply, so the log is polled
    // for up to a second.
    const auto lines = [&] {
        for (int i = 0; i < 100 && nginx_->accessLog().find("mobile_account") == std::string::npos; ++i) std::this_thread::sleep_for(10ms);
        return nginx_->accessLog();
    }();
    EXPECT_NE(lines.find("\"GET /activate/mobile_account.php HTTP/1.1\" 200"), std::string::npos) << lines;
    EXPECT_EQ(lines.find(data), std::string::npos) << lines;
    // No question mark anywhere means that no query string was logged, in whatever form.
    EXPECT_EQ(lines.find('?'), std::string::npos) << lines;
}

// With nothing listening upstream, nginx answers 502 and writes to its error log, which has a
// format of its own that the access log's settings do not govern.
TEST(ReverseProxyDown, NginxErrorLinesCarryNoDigestEither) {
    if (findProgram("nginx").empty()) GTEST_SKIP() << "nginx is not installed (scripts/setup test)";
    ClosedPort away;
    Nginx nginx(away.port());
    if (!nginx.ready()) GTEST_SKIP() << "nginx cannot run here: " << nginx.why();
    const std::string target = accountTarget(signupMessage("secretive", "secret1"));
    EXPECT_EQ(getVia(nginx.port(), "127.0.0.1", target).status, 502);
    const std::string data = target.substr(target.find("data=") + 5, 24);
    // errorLogs joins nginx's main error log, the site's own one and the program's output, so the
    // digest is looked for in all three.
    EXPECT_EQ(nginx.errorLogs().find(data), std::string::npos) << nginx.errorLogs();
    EXPECT_NE(nginx.accessLog().find(" 502 "), std::string::npos) << "the failure still shows, without the query";
}

}  // namespace

namespace {

using namespace testing_support;

// A proxy may append its hop as a field of its own: the fields count together, in order, so
// a client's forged first field is still only the left part of the list.
TEST(ForwardedFor, FieldsSentSeveralTimesAreReadAsOneList) {
    TestStore store("sqlite");
    auto config = ServerHarness::defaultConfig();
    // The client below binds to this address, which makes it the trusted proxy whose header is
    // read.
    config.trustedProxies = server::TrustedProxies(addressRanges("127.0.0.3"));
    ServerHarness srv(*store.store(), config);
    RawClient client(srv.port(), "127.0.0.3");
    client.send(getRequest("/healthz", "X-Forwarded-For: 198.51.100.1\r\nX-Forwarded-For: 203.0.113.5\r\nConnection: close\r\n"));
    EXPECT_EQ(client.receive(std::chrono::seconds(5)).rfind("HTTP/1.1 200", 0), 0u);
    EXPECT_TRUE(srv.waitForLog("access 203.0.113.5 GET /healthz 200"));
    EXPECT_FALSE(srv.logContains("198.51.100.1"));
}

}  // namespace
