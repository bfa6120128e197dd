#include "TestStores.h"
#include "server/ServerOptions.h"

#include <gtest/gtest.h>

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
    std::ofstream(file) << "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\n";
    auto fromFile = parseServerOptions({"--salt-file", file}, env);
    ASSERT_TRUE(fromFile.config);
    EXPECT_EQ(fromFile.config->salt.size(), 64u) << "the file wins and its line end is dropped";

    std::ofstream(file) << "short";
    EXPECT_FALSE(parseServerOptions({"--salt-file", file}, noEnv).config);
    EXPECT_FALSE(parseServerOptions({"--salt-file", dir.str() + "/missing"}, env).config);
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
    EXPECT_EQ(p.config->logFile, "/var/log/vantro/server.log");
    auto overridden = parseServerOptions({"--listen", "127.0.0.1:9200"}, env);
    ASSERT_TRUE(overridden.config);
    EXPECT_EQ(overridden.config->port, 9200);
    auto version = parseServerOptions({"--version"}, noEnv);
    EXPECT_TRUE(version.help);
    EXPECT_EQ(version.message.rfind("vantro-server ", 0), 0u) << version.message;
}

}  // namespace
