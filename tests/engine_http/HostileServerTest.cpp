// The client against servers that try to hurt it: replies far bigger than asked for, a gzip
// bomb, a redirect from https down to plain http.
#include "engine/Http.h"
#include "engine_prefs/LogCapture.h"
#include "harness/GzipBomb.h"
#include "harness/StandInServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using engine::Http;

// Moves the request along by calling poll() on the test's own thread. The 20 s limit turns a
// request that hangs into a failure, and the steady clock keeps it free of changes to the system
// time. The function returns void because ASSERT_TRUE needs that.
void pollUntilDone(Http& http, const engine::HttpHandle& h) {
    const auto end = std::chrono::steady_clock::now() + 20s;
    while (!h->isDone() && std::chrono::steady_clock::now() < end) {
        http.poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(h->isDone()) << h->url();
}

// Sends a body that is already compressed and names the encoding, so the client has to decode it.
void gzipped(httplib::Response& res, const std::string& body) {
    res.set_header("Content-Encoding", "gzip");
    // A type the server library never compresses on its own.
    res.set_content(body, "application/octet-stream");
}

TEST(HttpLimits, AReplyStopsAtItsLimitAfterDecoding) {
    // Being constexpr, it can be used in the handlers below that capture nothing.
    constexpr size_t LIMIT = 4096;
    // The argument is the size after decoding, here 64 MiB, while far fewer bytes cross the
    // connection. Only a limit applied to the decoded data can stop it.
    const std::string bomb = gzipBomb(size_t{64} << 20);
    StandInServer server([&](httplib::Server& s) {
        s.Get("/exact", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(LIMIT, 'a'), "text/plain"); });
        // One byte more than "/exact", so the two together fix the boundary: a body of exactly the
        // limit is accepted.
        s.Get("/over", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(LIMIT + 1, 'a'), "text/plain"); });
        s.Get("/small-gzip", [](const httplib::Request&, httplib::Response& res) { gzipped(res, gzipBomb(LIMIT)); });
        s.Get("/bomb", [&](const httplib::Request&, httplib::Response& res) { gzipped(res, bomb); });
        s.Get("/missing-bomb", [&](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            gzipped(res, bomb);
        });
    });
    struct Case {
        const char* path;
        size_t limit;
        bool refused;
        size_t length;  // of the body kept, when not refused
    };
    const Case cases[] = {
        {"/exact", LIMIT, false, LIMIT},
        {"/over", LIMIT, true, 0},
        {"/small-gzip", LIMIT, false, LIMIT},  // compressed replies still work
        {"/bomb", Http::DEFAULT_REPLY_LIMIT, true, 0},
        {"/bomb", LIMIT, true, 0},
        {"/missing-bomb", LIMIT, true, 0},  // an error page is capped too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
        // New for each case, so lines logged by an earlier case cannot satisfy or spoil the checks
        // of this one.
        LogCapture log;
        Http http;
        // The default limit is tested by leaving the argument out, which checks the value that
        // get() uses by itself.
        auto h = c.limit == Http::DEFAULT_REPLY_LIMIT ? http.get(server.url(c.path) + "?data=s3cret")
                                                      : http.get(server.url(c.path) + "?data=s3cret", c.limit);
        pollUntilDone(http, h);
        // Holds for refused replies too: what was kept before the stop may not exceed the limit
        // either.
        EXPECT_LE(h->text().size(), c.limit);
        if (c.refused) {
            EXPECT_NE(h->error().find("larger than " + std::to_string(c.limit)), std::string::npos) << h->error();
            // The expected line has the address without its query, and the next check looks for
            // the query's value anywhere in the log.
            EXPECT_TRUE(log.contains("http: the reply of " + server.url(c.path) + " passed")) << log.joined();
            EXPECT_FALSE(log.contains("s3cret")) << "queries carry digests and stay out of the log";
        } else {
            EXPECT_EQ(h->error(), "");
            EXPECT_EQ(h->text().size(), c.length);
            EXPECT_TRUE(log.lines.empty()) << log.joined();
        }
    }
}

TEST(HttpRedirects, NeverFromHttpsDownToHttp) {
    TestCertificate cert;
    // Atomic because the servers' handlers count on their own threads while the test reads.
    // Declared before the servers, so the counters outlive the handlers that refer to them.
    std::atomic<int> plainAsked{0}, secureAsked{0};
    // Makes a landing handler tied to one counter. The inner lambda refers to the caller's atomic
    // itself, so it stays valid after this call returns.
    auto answer = [](std::atomic<int>& count) {
        return [&count](const httplib::Request&, httplib::Response& res) {
            ++count;
            res.set_content("landed", "text/plain");
        };
    };
    StandInServer plain([&](httplib::Server& s) { s.Get("/landing", answer(plainAsked)); });
    StandInServer secure([&](httplib::Server& s) { s.Get("/landing", answer(secureAsked)); }, &cert);
    auto redirecting = [&](httplib::Server& s) {
        s.Get("/to-http", [&](const httplib::Request& req, httplib::Response& res) {
            // Passes the original query on: "/to-http?data=digest" leads to
            // "/landing?data=digest". A client that followed would therefore send the query on to
            // the plain server.
            res.set_redirect(plain.url("/landing?" + req.target.substr(req.target.find('?') + 1)));
        });
        s.Get("/to-https", [&](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(secure.url("/landing?" + req.target.substr(req.target.find('?') + 1)));
        });
    };
    StandInServer fromPlain(redirecting), fromSecure(redirecting, &cert);
    // Both TLS servers must be up, or the cases below would fail for a reason that has nothing to
    // do with redirects.
    ASSERT_TRUE(secure.valid() && fromSecure.valid());

    struct Case {
        const StandInServer& from;
        const char* path;
        bool followed;
        std::atomic<int>& landing;
    };
    // All four pairs of schemes. Only the step from https to http is refused; a plain start may go
    // either way, as it has no protection to lose.
    const Case cases[] = {
        {fromSecure, "/to-http", false, plainAsked},
        {fromSecure, "/to-https", true, secureAsked},
        {fromPlain, "/to-https", true, secureAsked},
        {fromPlain, "/to-http", true, plainAsked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.url(c.path));
        LogCapture log;
        Http http;
        // Makes the client accept the servers' own certificate. Otherwise the https cases would
        // end at the handshake, as in the last test, before any redirect.
        http.setCertificateFile(cert.certFile());
        // The landing counters run on through all cases, so each case compares with the count just
        // before its own request.
        const int before = c.landing;
        auto h = http.get(c.from.url(c.path) + "?data=digest");
        pollUntilDone(http, h);
        if (c.followed) {
            EXPECT_EQ(h->error(), "");
            EXPECT_EQ(h->text(), "landed");
            EXPECT_EQ(c.landing, before + 1);
        } else {
            EXPECT_EQ(h->error(), "redirect to a weaker scheme refused");
            EXPECT_EQ(h->text(), "");
            // An unchanged count shows that the plain server was not asked at all, not merely that
            // its answer was thrown away.
            EXPECT_EQ(c.landing, before) << "the query went out in clear";
            EXPECT_TRUE(log.contains("http: " + c.from.url(c.path) + " redirects away from https; not followed")) << log.joined();
            EXPECT_FALSE(log.contains("digest"));
        }
    }
}

TEST(HttpRedirects, AServerWithAnUntrustedCertificateIsRefused) {
    TestCertificate cert;
    StandInServer secure(
        [](httplib::Server& s) {
            s.Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
        },
        &cert);
    // No setCertificateFile here, which is the only difference that matters from the redirect
    // test: the same kind of certificate is now unknown, so the request must end with an error and
    // no body.
    Http http;  // trusts the system's list only
    auto h = http.get(secure.url("/x"));
    pollUntilDone(http, h);
    EXPECT_NE(h->error(), "");
    EXPECT_EQ(h->text(), "");
}

}  // namespace
