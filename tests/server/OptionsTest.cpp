#include "TestStores.h"
#include "server/ServerOptions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <map>

namespace {

using namespace server;

const char* noEnv(const char*) { return nullptr; }
const char* saltOnly(const char* name) { return std::string(name) == SALT_ENVIRONMENT ? "abcdefghijklmnop0123456789ABCDEF" : nullptr; }

TEST(Options, TheSaltComesFromAFileOrTheEnvironmentAndIsNeverBuiltIn) {
    EXPECT_FALSE(parseServerOptions({}, noEnv).config);
    EXPECT_NE(parseServerOptions({}, noEnv).message.find("salt"), std::string::npos);

    auto env = saltOnly;
    auto fromEnv = parseServerOptions({}, env);
    ASSERT_TRUE(fromEnv.config);
    EXPECT_EQ(fromEnv.config->salt, "abcdefghijklmnop0123456789ABCDEF");

    TempFolder dir;
    const std::string file = dir.str() + "/salt";
    testing_support::writePrivateFile(file, "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\n");
    auto fromFile = parseServerOptions({"--salt-file", file}, env);
    ASSERT_TRUE(fromFile.config);
    EXPECT_EQ(fromFile.config->salt.size(), 64u) << "the file wins and its line end is dropped";

    testing_support::writePrivateFile(file, "short");
    EXPECT_FALSE(parseServerOptions({"--salt-file", file}, noEnv).config);
    EXPECT_FALSE(parseServerOptions({"--salt-file", dir.str() + "/missing"}, env).config);
}

TEST(Options, ASaltFileOthersCanReadOrWriteIsRefused) {
    testing_support::TempDir dir;
    const std::string file = dir.path() + "/salt";
    testing_support::writePrivateFile(file, "00112233445566778899aabbccddeeff\n");
    ASSERT_TRUE(parseServerOptions({"--salt-file", file}, noEnv).config);
    for (auto mode : {0640, 0604, 0620, 0602, 0644}) {
        chmod(file.c_str(), static_cast<mode_t>(mode));
        auto p = parseServerOptions({"--salt-file", file}, noEnv);
        EXPECT_FALSE(p.config) << std::oct << mode;
        EXPECT_NE(p.message.find("chmod 600"), std::string::npos) << p.message;
    }
}

TEST(Options, ListenDatabaseAppsAndVersions) {
    auto env = saltOnly;
    auto p = parseServerOptions({"--listen", "0.0.0.0:9000", "--db", "postgresql://u@h/db", "--app-id", "com.a", "--newest-version", "2.0",
                                 "--app-id", "com.b", "--newest-version", "com.b=1.2.3"},
                                env);
    ASSERT_TRUE(p.config) << p.message;
    EXPECT_EQ(p.config->host, "0.0.0.0");
    EXPECT_EQ(p.config->port, 9000);
    EXPECT_EQ(p.config->db, "postgresql://u@h/db");
    EXPECT_TRUE(p.config->knowsApp("com.a"));
    EXPECT_FALSE(p.config->knowsApp("com.vantro.wheel"));
    EXPECT_EQ(p.config->newestVersion("com.b"), "1.2.3");
    EXPECT_EQ(p.config->newestVersion("com.a"), "1.9.1.0") << "a bare version names the last app id given";

    auto defaults = parseServerOptions({}, env);
    ASSERT_TRUE(defaults.config);
    EXPECT_EQ(defaults.config->host, "127.0.0.1");
    EXPECT_EQ(defaults.config->db, "sqlite:vantro-server.db");
    EXPECT_TRUE(defaults.config->knowsApp(DEFAULT_APP_ID));

    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"--listen", "9000"}, {"--listen", "h:99999"}, {"--tls-cert", "c.pem"}, {"--bogus"}, {"--threads", "x"}}) {
        EXPECT_FALSE(parseServerOptions(bad, env).config) << bad[0];
    }
}

// As a service manager or a container passes them; the command line still wins.
TEST(Options, EveryOptionAlsoComesFromTheEnvironment) {
    const std::map<std::string, std::string> vars = {{SALT_ENVIRONMENT, "abcdefghijklmnop0123456789ABCDEF"},
                                                     {"VANTRO_LISTEN", "0.0.0.0:9100"},
                                                     {"VANTRO_DB", "sqlite:/var/lib/vantro/accounts.db"},
                                                     {"VANTRO_DB_CONNECTIONS", "16"},
                                                     {"VANTRO_NO_ACCESS_LOG", "1"},
                                                     {"VANTRO_PROVEN_ONLY", "yes"},
                                                     {"VANTRO_LOG", "/var/log/vantro/server.log"}};
    auto env = [&](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
    auto p = parseServerOptions({}, env);
    ASSERT_TRUE(p.config) << p.message;
    EXPECT_EQ(p.config->port, 9100);
    EXPECT_EQ(p.config->db, "sqlite:/var/lib/vantro/accounts.db");
    EXPECT_EQ(p.config->dbConnections, 16);
    EXPECT_FALSE(p.config->accessLog);
    EXPECT_TRUE(p.config->provenOnly);
    EXPECT_FALSE(parseServerOptions({}, [](const char* name) -> const char* {
                     return std::string(name) == SALT_ENVIRONMENT ? "abcdefghijklmnop0123456789ABCDEF" : nullptr;
                 }).config->provenOnly);
    EXPECT_EQ(p.config->logFile, "/var/log/vantro/server.log");
    auto overridden = parseServerOptions({"--listen", "127.0.0.1:9200"}, env);
    ASSERT_TRUE(overridden.config);
    EXPECT_EQ(overridden.config->port, 9200);
    auto version = parseServerOptions({"--version"}, noEnv);
    EXPECT_TRUE(version.help);
    EXPECT_EQ(version.message.rfind("vantro-server ", 0), 0u) << version.message;
}

}  // namespace

namespace {

TEST(Options, TheHttpLayersThreadsAndCaps) {
    auto env = [](const char* name) -> const char* {
        return std::string(name) == server::SALT_ENVIRONMENT ? "abcdefghijklmnop0123456789ABCDEF" : nullptr;
    };
    auto p = server::parseServerOptions({"--threads", "3", "--hash-threads", "4", "--max-connections", "500", "--connections-per-address",
                                         "20", "--account-failures-per-hour", "50", "--verified-digests", "5000", "--report-threads", "3"},
                                        env);
    ASSERT_TRUE(p.config) << p.message;
    EXPECT_EQ(p.config->threads, 3);
    EXPECT_EQ(p.config->concurrentHashes, 4);
    EXPECT_EQ(p.config->http.connections, 500);
    EXPECT_EQ(p.config->http.connectionsPerAddress, 20);
    EXPECT_EQ(p.config->accountFailuresPerHour, 50);
    EXPECT_EQ(p.config->verifiedDigests, 5000u);
    EXPECT_EQ(p.config->reportThreads, 3);
    EXPECT_EQ(server::parseServerOptions({}, env).config->reportThreads, 2);
    for (const char* bad : {"0", "257"}) EXPECT_FALSE(server::parseServerOptions({"--report-threads", bad}, env).config) << bad;
    auto store = server::parseServerOptions({"--store-threads", "6", "--db-wait-ms", "250"}, env);
    ASSERT_TRUE(store.config) << store.message;
    EXPECT_EQ(store.config->storeThreads, 6);
    EXPECT_EQ(store.config->dbWaitMilliseconds, 250);
    EXPECT_EQ(server::parseServerOptions({}, env).config->dbWaitMilliseconds, 2000);
    for (const char* bad : {"0", "257"}) EXPECT_FALSE(server::parseServerOptions({"--store-threads", bad}, env).config) << bad;
    for (const char* bad : {"0", "-5", "x"}) EXPECT_FALSE(server::parseServerOptions({"--db-wait-ms", bad}, env).config) << bad;
    EXPECT_EQ(server::parseServerOptions({"--verified-digests", "0"}, env).config->verifiedDigests, 0u) << "0: every report hashes";
    EXPECT_FALSE(server::parseServerOptions({"--verified-digests", "-1"}, env).config);
    EXPECT_EQ(server::parseServerOptions({}, env).config->threads, 0) << "0: one I/O thread per core";
    for (const char* bad : {"0", "257", "x"}) EXPECT_FALSE(server::parseServerOptions({"--threads", bad}, env).config) << bad;
    auto fromEnvironment = server::parseServerOptions({}, [](const char* name) -> const char* {
        const std::string n = name;
        if (n == server::SALT_ENVIRONMENT) return "abcdefghijklmnop0123456789ABCDEF";
        return n == "VANTRO_CONNECTIONS_PER_ADDRESS" ? "64" : nullptr;
    });
    ASSERT_TRUE(fromEnvironment.config) << fromEnvironment.message;
    EXPECT_EQ(fromEnvironment.config->http.connectionsPerAddress, 64);
}

}  // namespace

namespace {

TEST(Options, TrustedProxiesAndWhoMayReadTheMetrics) {
    auto env = [](const char* name) -> const char* {
        const std::string n = name;
        if (n == server::SALT_ENVIRONMENT) return "abcdefghijklmnop0123456789ABCDEF";
        return n == "VANTRO_TRUSTED_PROXY" ? "10.0.0.0/8, fd00::/8" : nullptr;
    };
    auto defaults = server::parseServerOptions({}, saltOnly);
    ASSERT_TRUE(defaults.config);
    EXPECT_TRUE(defaults.config->trustedProxies.empty()) << "no proxy is trusted unless named";
    EXPECT_EQ(defaults.config->metricsFrom.text(), "127.0.0.0/8,::1/128") << "metrics for this machine only";

    auto p = server::parseServerOptions({"--metrics-from", "192.0.2.0/24"}, env);
    ASSERT_TRUE(p.config) << p.message;
    EXPECT_EQ(p.config->trustedProxies.ranges().text(), "10.0.0.0/8,fd00::/8");
    EXPECT_EQ(p.config->metricsFrom.text(), "192.0.2.0/24");

    for (const char* option : {"--trusted-proxy", "--metrics-from"}) {
        auto bad = server::parseServerOptions({option, "10.0.0.0/40"}, saltOnly);
        EXPECT_FALSE(bad.config) << option;
        EXPECT_NE(bad.message.find(option), std::string::npos) << bad.message;
        EXPECT_NE(bad.message.find("\"10.0.0.0/40\" is not an address range"), std::string::npos) << bad.message;
        EXPECT_FALSE(server::parseServerOptions({option}, saltOnly).config) << option << " without a value";
    }
}

TEST(Options, TheWebGameFolderAndTheAllowedOrigins) {
    auto env = [](const char* name) -> const char* {
        const std::string n = name;
        if (n == server::SALT_ENVIRONMENT) return "abcdefghijklmnop0123456789ABCDEF";
        return n == "VANTRO_CORS_ORIGIN" ? "https://a.example, https://b.example" : nullptr;
    };
    auto p = server::parseServerOptions({"--web-dir", "/srv/play", "--cors-origin", "https://c.example"}, env);
    ASSERT_TRUE(p.config) << p.message;
    EXPECT_EQ(p.config->webDir, "/srv/play");
    EXPECT_EQ(p.config->corsOrigins, (std::vector<std::string>{"https://a.example", "https://b.example", "https://c.example"}));
    auto none = server::parseServerOptions({"--web-dir", ""}, env);
    ASSERT_TRUE(none.config) << none.message;
    EXPECT_EQ(none.config->webDir, "") << "an empty folder serves no game";
    for (const char* bad : {"", " , "}) EXPECT_FALSE(server::parseServerOptions({"--cors-origin", bad}, env).config) << bad;
}

}  // namespace
