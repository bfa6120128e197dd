// With --tls-cert and --tls-key the same endpoints answer over HTTPS.
#include "ServerHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace testing_support;

// The certificate is made afresh by the openssl command on each run. Where that command fails, the
// test skips before any store or server exists.
TEST(Tls, ServesHttpsWithTheGivenCertificate) {
    TempFolder dir;
    const std::string cert = dir.str() + "/cert.pem", key = dir.str() + "/key.pem";
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout " + key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "the openssl command is not available";
    TestStore holder("sqlite");
    auto config = ServerHarness::defaultConfig();
    config.tlsCert = cert;
    config.tlsKey = key;
    ServerHarness srv(*holder.store(), config);
    httplib::SSLClient client("127.0.0.1", srv.port());
    // The certificate is self-signed, so a verifying client would break off the handshake.
    client.enable_server_certificate_verification(false);
    auto res = client.Get("/healthz");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "ok");
    httplib::Client plain("127.0.0.1", srv.port());
    // A TLS port may leave a plain request unanswered. The read then ends after two seconds, and
    // no answer passes as well as a status other than 200.
    plain.set_read_timeout(2);
    auto refused = plain.Get("/healthz");
    EXPECT_TRUE(!refused || refused->status != 200) << "plain HTTP is not served on a TLS port";
}

}  // namespace
