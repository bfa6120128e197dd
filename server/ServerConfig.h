// Everything a server process is started with.
#pragma once
#include "server/HttpLimits.h"
#include "server/PasswordHasher.h"
#include "server/ReplayVerifier.h"
#include "server/TrustedProxies.h"

#include <map>
#include <set>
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
    int dbWaitMilliseconds = 2000;  // a store call waits this long for a free connection; beyond: 503
    std::vector<std::string> appIds;                    // empty: DEFAULT_APP_ID
    std::map<std::string, std::string> newestVersions;  // by application id
    std::string salt;                                   // the shared hash salt
    std::string tlsCert, tlsKey;
    int threads = 0;  // I/O threads; 0: one per core
    HttpLimits http;
    bool accessLog = true;
    std::string logFile;  // empty: stderr
    TrustedProxies trustedProxies;                          // peers whose X-Forwarded-For is believed
    AddressRanges metricsFrom = AddressRanges::loopback();  // clients that may read /metrics
    /// House video campaigns: descriptions (*.json) and their WebM files.
    std::string campaignsFolder = VANTRO_BUILD_ASSETS_DIR "/Campaigns";
    // Account requests of any kind from one address: each costs a slow hash.
    double loginsPerMinutePerAddress = 30, loginBurstPerAddress = 30;
    // Failed logins only: tight for one account from one address, loose for the account from
    // anywhere, so strangers cannot lock the owner out.
    double loginsPerMinutePerAccount = 10, loginBurstPerAccount = 10;
    double accountFailuresPerHour = 100, accountFailureBurst = 100;
    PasswordHasher::Limits passwordLimits = PasswordHasher::Limits::interactive();
    int concurrentHashes = 2;          // threads of the hash pool
    int campaignReadThreads = 2;       // threads that read the campaign folder and its videos
    size_t campaignReadQueue = 64;     // campaign requests waiting for them; beyond: 503
    size_t hashQueue = 1000;           // account requests waiting for it; beyond: 503
    // Score reports are first tried here against the remembered digests, so a verified
    // player's report never queues behind slow hashes; only a miss goes on to the hash pool.
    int reportThreads = 2;             // threads of the report lane (a store read and write each)
    size_t reportQueue = 1000;         // reports waiting for them; beyond: 503
    // Store reads a request waits on (ranking reads the cache misses, replay downloads,
    // /healthz) run here, never on an I/O thread: a slow store then holds these alone.
    int storeThreads = 4;
    size_t storeQueue = 1000;          // requests waiting for them; beyond: 503
    double storeAnswerSeconds = 5;     // one not answered by then gets 503, however stuck the store
    size_t verifiedDigests = 100000;   // accounts remembered as verified (about 100 bytes each)
    double feedIntervalSeconds = 1.0;  // how often updates of other processes are read
    double accountCountSeconds = 30;   // how often the accounts are counted for /metrics
    std::string webDir = defaultWebDir();   // the browser build served at /play/; "" for none
    std::vector<std::string> corsOrigins;   // page origins allowed to call the API ("*": any)
    bool provenOnly = false;           // the scores ranking lists proven high scores only
    size_t replayQueue = 16;           // replays waiting to be re-played; beyond: 503
    double replayCpuSeconds = 2.0;     // CPU time one replay may take before it is refused
    /// The game simulation replays are checked with (none: every replay is unverifiable).
    ReplaySimulator replaySimulator;
    std::set<std::string> replayVersions;  // the game versions it plays

    const std::vector<std::string>& applicationIds() const {
        static const std::vector<std::string> fallback{DEFAULT_APP_ID};
        return appIds.empty() ? fallback : appIds;
    }
    bool knowsApp(const std::string& id) const;
    /// The newest version configured for `appId` (DEFAULT_NEWEST_VERSION when none).
    std::string newestVersion(const std::string& appId) const;
};

}  // namespace server
