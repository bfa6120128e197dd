/*
 * Drives the polled HTTP client against a small loopback server and checks what a request's handle
 * reports afterwards. get() hands back the handle at once, the test thread then calls poll() until
 * the handle is done, and only then are error, status and text read from it. Servers and clients
 * are local to a test, so nothing carries over between tests. Where both are used, the server is
 * created first and so outlives the client.
 */
#include "engine/Http.h"
#include "harness/ClosedPort.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using engine::Http;

// A local server on a port the OS picks, answering on its own threads.
class LocalServer {
public:
    LocalServer() {
        server_.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello " + req.get_param_value("name"), "text/plain");
        });
        // 300 ms is longer than the 0.1 s timeout one test sets and far below the 5 s polling
        // limit, so this path serves both as a slow success and as a timeout.
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(300ms);
            res.set_content("late", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // Binding is separate from listening so that the port is known before the thread starts
        // and url() is valid once the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs would be lost and the join below would wait forever.
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~LocalServer() {
        // stop() makes listen_after_bind() return. Without it the join would block, and destroying
        // the thread unjoined would end the process.
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Polls like a frame loop would; returns the number of frames it took.
int pollUntilDone(Http& http, const engine::HttpHandle& h, std::chrono::milliseconds limit = 5s) {
    int frames = 0;
    const auto end = std::chrono::steady_clock::now() + limit;
    // The limit keeps a request that never finishes from hanging the run. The loop can therefore
    // end with the handle still open, so a caller that depends on completion has to check isDone()
    // itself.
    while (!h->isDone() && std::chrono::steady_clock::now() < end) {
        http.poll();
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    return frames;
}

TEST(Http, ARequestCompletesWhileTheCallerKeepsPolling) {
    LocalServer server;
    Http http;
    const auto started = std::chrono::steady_clock::now();
    // The space travels as a plus sign and the server decodes it, so "Ann B" is sent as "Ann+B"
    // and comes back as "hello Ann B".
    auto h = http.get(server.url("/hello?name=") + Http::formEncode("Ann B"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 50ms) << "get() must not wait for the answer";
    EXPECT_FALSE(h->isDone());
    EXPECT_EQ(http.pending(), 1u);
    const int frames = pollUntilDone(http, h);
    ASSERT_TRUE(h->isDone());
    EXPECT_GT(frames, 0);
    EXPECT_EQ(h->error(), "");
    EXPECT_EQ(h->status(), 200);
    EXPECT_EQ(h->text(), "hello Ann B");
    EXPECT_EQ(http.pending(), 0u);
}

TEST(Http, PollNeverWaitsForASlowServer) {
    LocalServer server;
    Http http;
    auto h = http.get(server.url("/slow"));
    auto longest = 0ms;
    while (!h->isDone()) {
        const auto t = std::chrono::steady_clock::now();
        http.poll();
        // Keeps the longest single poll(). The answer takes 300 ms, so one call that waited for it
        // would go well past the 100 ms bound.
        longest = std::max(longest, std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t));
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(h->text(), "late");
    EXPECT_LT(longest, 100ms);
}

TEST(Http, SeveralRequestsRunSideBySide) {
    LocalServer server;
    Http http;
    std::vector<engine::HttpHandle> hs;
    for (int i = 0; i < 5; ++i) hs.push_back(http.get(server.url("/hello?name=" + std::to_string(i))));
    // poll() serves the whole client, so the later requests move on while the first is waited for,
    // and their own loops may take no frames.
    for (auto& h : hs) pollUntilDone(http, h);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(hs[i]->text(), "hello " + std::to_string(i));
}

TEST(Http, AnUnreachablePortGivesAnErrorText) {
    ClosedPort closed;
    Http http;
    auto h = http.get("http://127.0.0.1:" + std::to_string(closed.port()) + "/");
    pollUntilDone(http, h);
    ASSERT_TRUE(h->isDone());
    EXPECT_NE(h->error(), "");
    // No response arrived, so there is no status to report and it stays 0. A 404, by contrast,
    // sets both status and error.
    EXPECT_EQ(h->status(), 0);
}

TEST(Http, AnErrorStatusIsAnErrorButKeepsTheBody) {
    LocalServer server;
    Http http;
    auto h = http.get(server.url("/missing"));
    pollUntilDone(http, h);
    EXPECT_EQ(h->error(), "HTTP 404");
    EXPECT_EQ(h->status(), 404);
    EXPECT_EQ(h->text(), "not here");
}

TEST(Http, ASlowAnswerRunsIntoTheTimeout) {
    LocalServer server;
    Http http;
    http.setTimeoutSeconds(0.1);
    auto h = http.get(server.url("/slow"));
    pollUntilDone(http, h);
    ASSERT_TRUE(h->isDone());
    EXPECT_NE(h->error(), "");
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(h->error().find("imed out"), std::string::npos) << h->error();
}

TEST(Http, AMalformedUrlIsAnError) {
    Http http;
    auto h = http.get("notascheme://x");
    pollUntilDone(http, h);
    EXPECT_TRUE(h->isDone());
    EXPECT_NE(h->error(), "");
}

TEST(Http, FormEncodingEscapesWhatAQueryCannotCarry) {
    EXPECT_EQ(Http::formEncode("a b"), "a+b");
    EXPECT_EQ(Http::formEncode("+/="), "%2B%2F%3D");
    EXPECT_EQ(Http::formEncode("Az09-_.*"), "Az09-_.*");
    // Escaping works on UTF-8 bytes, not characters: ż is the two bytes C5 BC and becomes two
    // escapes.
    EXPECT_EQ(Http::formEncode("ż&?"), "%C5%BC%26%3F");
    EXPECT_EQ(Http::formEncode(""), "");
}

TEST(Http, DroppingTheClientEndsPendingRequests) {
    LocalServer server;
    engine::HttpHandle h;
    {
        Http http;
        h = http.get(server.url("/slow"));
    }
    // The handle outlives its client and nothing polls any more, so destroying the client has to
    // finish the request with an error. Otherwise a caller waiting on the handle would wait
    // forever.
    EXPECT_TRUE(h->isDone());
    EXPECT_NE(h->error(), "");
}

}  // namespace
