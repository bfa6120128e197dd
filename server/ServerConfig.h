// Everything a server process is started with.
#pragma once
#include "server/PasswordHasher.h"

#include <map>
#include <string>
#include <vector>

namespace server {

inline constexpr const char* DEFAULT_APP_ID = "com.vantro.wheel";
inline constexpr const char* DEFAULT_NEWEST_VERSION = "1.9.1.0";
inline constexpr const char* SALT_ENVIRONMENT = "VANTRO_HASH_SALT";

/// The web build's output in this source tree when it was built, else "".
std::string defaultWebDir();

struct ServerConfig {
    std::string host = "127.0.0.1";
    int port = 8765;  // 0: any free port
    std::string db = "sqlite:vantro-server.db";
    std::string pgSchema = "public";
    int dbConnections = 8;
    std::vector<std::string> appIds;                    // empty: DEFAULT_APP_ID
    std::map<std::string, std::string> newestVersions;  // by application id
    std::string salt;                                   // the shared hash salt
    std::string tlsCert, tlsKey;
    int threads = 256;  // each kept-alive connection holds one
    bool accessLog = true;
    std::string logFile;  // empty: stderr
    double loginsPerMinutePerAddress = 30, loginBurstPerAddress = 30;
    double loginsPerMinutePerAccount = 10, loginBurstPerAccount = 10;
    PasswordHasher::Limits passwordLimits = PasswordHasher::Limits::interactive();
    int concurrentHashes = 2;
    double feedIntervalSeconds = 1.0;  // how often updates of other processes are read
    std::string webDir = defaultWebDir();   // the browser build served at /play/; "" for none
    std::vector<std::string> corsOrigins;   // page origins allowed to call the API ("*": any)

    const std::vector<std::string>& applicationIds() const {
        static const std::vector<std::string> fallback{DEFAULT_APP_ID};
        return appIds.empty() ? fallback : appIds;
    }
    bool knowsApp(const std::string& id) const;
    /// The newest version configured for `appId` (DEFAULT_NEWEST_VERSION when none).
    std::string newestVersion(const std::string& appId) const;
};

}  // namespace server
