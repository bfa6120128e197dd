// The HTTP layer under clients that misbehave: slow, silent, greedy, pipelining or asking for
// byte ranges. Each must be cut off, refused or answered without costing anyone else.
#include "RawClient.h"
#include "ServerHarness.h"

#include "server/HttpListener.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

namespace {

using namespace testing_support;
using namespace std::chrono_literals;

// Each test calls start() first, since srv() and port() use srv_, which is null until then. A test
// that needs other limits edits a copy of the default configuration and passes it in.
class HttpLayer : public ::testing::Test {
protected:
    void start(server::ServerConfig config) { srv_ = std::make_unique<ServerHarness>(*store_.store(), config); }
    void start() { start(ServerHarness::defaultConfig()); }
    ServerHarness& srv() { return *srv_; }
    int port() { return srv_->port(); }
    /// /healthz from an address of its own, answered within `wait`.
    bool othersAreServed(const std::string& from = "127.0.0.200", std::chrono::milliseconds wait = 2s) {
        RawClient c(port(), from);
        c.send(getRequest("/healthz"));
        return c.receiveUntil("\r\n\r\nok", 1, wait).find("200 OK") != std::string::npos;
    }

    // Declared before srv_, so it is destroyed after it: the server refers to this store until it
    // is gone.
    TestStore store_{"sqlite"};
    std::unique_ptr<ServerHarness> srv_;
};

TEST_F(HttpLayer, AHeadSentByteByByteIsCutOffAtItsDeadline) {
    auto config = ServerHarness::defaultConfig();
    config.http.headDeadline = 400ms;
    start(config);
    RawClient slow(port());
    // The loop below stops one byte short of this head, so the server never has a whole request to
    // answer. At 50 ms a byte, the 400 ms deadline falls after about 8 bytes, well inside the
    // head.
    const std::string head = getRequest("/healthz", "X-Padding: " + std::string(40, 'a') + "\r\n");
    const auto began = std::chrono::steady_clock::now();
    // One byte every 50 ms would take 4 s: every single read is quick, the whole head is not.
    for (size_t i = 0; i + 1 < head.size() && slow.send(head.substr(i, 1)); ++i) {
        std::this_thread::sleep_for(50ms);
        // Gives up after 3 s, so a server without the deadline fails the checks below instead of
        // holding the test up for the whole head.
        if (std::chrono::steady_clock::now() - began > 3s) break;
    }
    // Reading is how a client notices that the other side has closed, so this comes before
    // closed().
    slow.receive(200ms);
    EXPECT_TRUE(slow.closed()) << "still open after " << head.size() << " bytes one by one";
    EXPECT_LT(std::chrono::steady_clock::now() - began, 3s);
}

TEST_F(HttpLayer, SilentAndIdleConnectionsHoldNoOneUp) {
    auto config = ServerHarness::defaultConfig();
    // With two threads, a server that gave each silent connection a thread of its own would be
    // stuck after two of the 64.
    config.threads = 2;
    config.http.idleTimeout = 300ms;
    start(config);
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < 64; ++i) silent.push_back(std::make_unique<RawClient>(port(), "127.0.0.2"));
    RawClient kept(port(), "127.0.0.3");
    kept.send(getRequest("/healthz"));
    ASSERT_NE(kept.receiveUntil("\r\n\r\nok", 1, 2s).find("200 OK"), std::string::npos);
    EXPECT_TRUE(othersAreServed()) << "64 silent connections on 2 I/O threads";
    // The wait is five times the 300 ms idle timeout, which leaves room for a slow machine.
    kept.receive(1500ms);
    EXPECT_TRUE(kept.closed()) << "an idle kept-alive connection is closed after its timeout";
}

TEST_F(HttpLayer, ConnectionsBeyondTheCapsAreAnswered503) {
    auto config = ServerHarness::defaultConfig();
    // The caps differ so that each can be hit alone: a fifth connection from one address breaks
    // the first while the total is still 5 of 6.
    config.http.connectionsPerAddress = 4;
    config.http.connections = 6;
    start(config);
    std::vector<std::unique_ptr<RawClient>> held;
    for (int i = 0; i < 4; ++i) {
        held.push_back(std::make_unique<RawClient>(port(), "127.0.0.2"));
        held.back()->send(getRequest("/healthz"));
        // An answer proves that the server has accepted and counted this connection before the
        // next one opens.
        ASSERT_NE(held.back()->receiveUntil("\r\n\r\nok", 1, 2s).find("200 OK"), std::string::npos);
    }
    RawClient overAddress(port(), "127.0.0.2");
    overAddress.send(getRequest("/healthz"));
    const std::string refused = overAddress.receiveUntil("error", 1, 2s);
    // rfind with position 0 matches at the very start or not at all, so the reply has to begin
    // with this status.
    EXPECT_EQ(refused.rfind("HTTP/1.1 503", 0), 0u) << refused;
    overAddress.receive(1s);
    EXPECT_TRUE(overAddress.closed());
    EXPECT_TRUE(othersAreServed("127.0.0.3")) << "another address is still served";
    EXPECT_TRUE(srv().waitForLog("refused: too many connections from this address"));

    std::this_thread::sleep_for(100ms);  // the server sees the last client leave
    // The four held connections and these two make 6, the total cap. Each comes from a new
    // address, so the per-address cap plays no part.
    RawClient fifth(port(), "127.0.0.4"), sixth(port(), "127.0.0.5");
    // These two send nothing, so there is no answer to wait for; the pause gives the server time
    // to accept them before the seventh arrives.
    std::this_thread::sleep_for(100ms);
    RawClient overTotal(port(), "127.0.0.6");
    overTotal.send(getRequest("/healthz"));
    const std::string overTotalReply = overTotal.receiveUntil("error", 1, 2s);
    EXPECT_EQ(overTotalReply.rfind("HTTP/1.1 503", 0), 0u) << "6 open in total: " << overTotalReply;

    held.pop_back();  // a closed connection frees its place
    std::this_thread::sleep_for(100ms);
    RawClient again(port(), "127.0.0.2");
    again.send(getRequest("/healthz"));
    EXPECT_NE(again.receiveUntil("\r\n\r\nok", 1, 2s).find("200 OK"), std::string::npos);
}

TEST_F(HttpLayer, AnOversizeHeadOrBodyIsRefusedAndTheConnectionClosed) {
    start();
    std::string headers;
    // Each header is about 105 bytes, so the 2000 together come to some 210 kB.
    for (int i = 0; i < 2000; ++i) headers += "X-Flood-" + std::to_string(i) + ": " + std::string(90, 'b') + "\r\n";
    struct Case {
        const char* what;
        std::string request;
        const char* status;
    };
    // Each case breaks a different limit or rule and has its own status, so a refusal for the
    // wrong reason fails too.
    const Case cases[] = {
        {"2000 headers", getRequest("/healthz", headers), "HTTP/1.1 431"},
        {"a 20 kB body", "GET /healthz HTTP/1.1\r\nHost: x\r\nContent-Length: 20000\r\n\r\n" + std::string(20000, 'c'), "HTTP/1.1 413"},
        {"not HTTP", "HELLO THERE\r\n\r\n", "HTTP/1.1 400"},
    };
    for (const auto& c : cases) {
        RawClient client(port());
        client.send(c.request);
        const std::string reply = client.receiveUntil("error", 1, 3s);
        EXPECT_EQ(reply.rfind(c.status, 0), 0u) << c.what << ": " << reply.substr(0, 80);
        // The reply may arrive before the close does; this second read gives the server time to
        // hang up.
        client.receive(2s);
        EXPECT_TRUE(client.closed()) << c.what;
    }
    EXPECT_TRUE(othersAreServed());
}

TEST_F(HttpLayer, PipelinedRequestsAreAllAnsweredInOrder) {
    start();
    std::string burst;
    // Odd requests ask for /healthz and even ones for the version check, so any two neighbours
    // have different bodies and a swapped pair shows.
    for (int i = 0; i < 50; ++i) {
        burst += getRequest(i % 2 ? "/healthz" : "/versioncheck/mobile.php?appid=com.vantro.wheel&appver=1.0&unique=" + std::to_string(i));
    }
    RawClient client(port());
    client.send(burst);
    const std::string replies = client.receiveUntil("HTTP/1.1 200", 50, 5s);
    ASSERT_EQ(countOf(replies, "HTTP/1.1 200"), 50) << replies.substr(0, 300);
    size_t at = 0;
    for (int i = 0; i < 50; ++i) {
        // The search starts one past the current answer so that it finds the next status line and
        // not the same one again. After the last answer it finds nothing, and the rest of the text
        // is taken.
        const size_t next = replies.find("HTTP/1.1 ", at + 1);
        const std::string one = replies.substr(at, next == std::string::npos ? std::string::npos : next - at);
        EXPECT_NE(one.find(i % 2 ? "\r\n\r\nok" : "\r\n\r\n{\"newest_version\""), std::string::npos)
            << "answer " << i << " in its place: " << one;
        at = next;
    }
}

TEST_F(HttpLayer, ByteRangesAreNotServed) {
    start();
    // Builds "bytes=0-0,1-1,2-2" and so on up to 999: a thousand one-byte ranges, which a server
    // that honours them would send as a multipart body with headers for each part.
    std::string ranges = "bytes=0-0";
    for (int i = 1; i < 1000; ++i) ranges += "," + std::to_string(i) + "-" + std::to_string(i);
    const std::string page = srv().get("/mobile/privacy-vantro.html").body;
    RawClient client(port());
    client.send(getRequest("/mobile/privacy-vantro.html", "Range: " + ranges + "\r\n"));
    const std::string reply = client.receiveUntil("</html>", 1, 3s);
    EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << reply.substr(0, 80);
    EXPECT_EQ(reply.find("multipart"), std::string::npos);
    // The 1024 bytes leave room for the response head, which page, being the body alone, does not
    // include.
    EXPECT_LT(reply.size(), page.size() + 1024) << "the page once, not once per range";
}

TEST_F(HttpLayer, ListensWithTheSystemsLongestQueue) {
    start();
    // The listening socket's Send-Q is its backlog.
    const std::string command = "ss -Hltn 'sport = :" + std::to_string(port()) + "' 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_TRUE(p);
    char line[512] = {0};
    // -H leaves out the heading, so the first line is the socket's own. Without ss the shell's
    // complaint is discarded and no line comes, which skips the test.
    const bool read = fgets(line, sizeof line, p) != nullptr;
    pclose(p);
    if (!read) GTEST_SKIP() << "ss (iproute2) is not available";
    char state[32];
    int recvQ = 0, sendQ = 0;
    // The columns are state, Recv-Q and Send-Q: a line starting "LISTEN 0 4096" gives a sendQ of
    // 4096. The width 31 leaves room for the terminator in state.
    ASSERT_EQ(std::sscanf(line, "%31s %d %d", state, &recvQ, &sendQ), 3) << line;
    EXPECT_EQ(sendQ, server::systemListenBacklog());
    // A floor besides the comparison, so the test cannot pass just because the server and
    // systemListenBacklog() agree on a tiny number.
    EXPECT_GE(sendQ, 128);
}

}  // namespace

namespace {

using namespace testing_support;

TEST(AccessLog, EscapesWhatCouldForgeOrGarbleALine) {
    TestStore store("sqlite");
    ServerHarness srv(*store.store());
    // Decoded, this holds a newline followed by what looks like a log line, a NUL, an escape
    // sequence that clears a terminal, and a backslash.
    srv.get("/x%0aaccess%201.2.3.4%20GET%20/forged%20200%201%00%1b[2J%5c");
    // The backslash is escaped too; otherwise a path with the literal characters \x0a would look
    // the same as one with a real newline.
    ASSERT_TRUE(srv.waitForLog("/x\\x0aaccess 1.2.3.4 GET /forged 200 1\\x00\\x1b[2J\\x5c 404"));
    for (const auto& line : srv.logLines()) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the comparison
        // without the cast.
        for (char c : line) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) << line;
    }
}

}  // namespace

namespace {

using namespace testing_support;

TEST(AccessLog, EveryLineEndsWithTheAnswersDuration) {
    TestStore store("sqlite");
    ServerHarness srv(*store.store());
    srv.get("/healthz");
    srv.get("/no/such/page");
    RawClient huge(srv.port());
    huge.send("GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(64 * 1024, 'a') + "\r\n\r\n");
    EXPECT_EQ(huge.receive(std::chrono::seconds(5)).rfind("HTTP/1.1 431", 0), 0u);
    // Both lines are awaited before the log is read, as a client can have its answer before the
    // line is written.
    ASSERT_TRUE(srv.waitForLog("access 127.0.0.1 GET /no/such/page 404"));
    ASSERT_TRUE(srv.waitForLog("access 127.0.0.1 - - 431"));
    const std::regex timed("^access \\S+ GET \\S+ \\d{3} \\d+ \\d+\\.\\d{3}ms$");
    int lines = 0;
    for (const auto& line : srv.logLines()) {
        if (line.rfind("access ", 0) != 0) continue;
        ++lines;
        if (line.find(" 431 ") != std::string::npos) {
            EXPECT_EQ(line, "access 127.0.0.1 - - 431 5 -") << "refused unread: no duration to tell";
        } else {
            EXPECT_TRUE(std::regex_match(line, timed)) << line;
        }
    }
    // One line for each of the three requests, the refused one included; this also shows that the
    // loop had something to check.
    EXPECT_EQ(lines, 3);
}

}  // namespace
