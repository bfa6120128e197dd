// The game server: the three endpoints of the game's protocol, the web pages and /healthz
// over the event-driven HTTP layer, on top of a Store.
#pragma once
#include "server/AccountService.h"
#include "server/Campaigns.h"
#include "server/MeteredStore.h"
#include "server/Metrics.h"
#include "server/RankingService.h"
#include "server/ServerConfig.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "server/WebGame.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace server {

class HashPool;
class OverdueAnswers;
class ReplayService;
class HttpRouter;
class HttpServer;

class GameServer {
public:
    /// Reads the rankings from the store before it answers anything.
    GameServer(Store& store, const ServerConfig& config, ServerLog& log, RankingService::Clock clock = {});
    ~GameServer();

    /// Binds config.host:config.port (port 0: any free one); returns the port, or -1.
    int bind();
    /// Serves until stop(); returns false when serving failed.
    bool run();
    /// Thread-safe; run() returns soon after, finishing requests in flight.
    void stop();
    /// True once run() accepts connections.
    bool isRunning() const;

    /// The version endpoint's answer.
    Answer versionAnswer(const std::string& appId, const std::string& appVersion) const;
    /// May read the store (a cache miss): never on an I/O thread.
    Answer rankingAnswer(std::string_view data, std::string_view aid, const std::string& address);
    /// The same when it takes no store read (a cached ranking, or a refused query), else nullopt.
    std::optional<Answer> cachedRankingAnswer(std::string_view data, std::string_view aid, const std::string& address);
    Answer replayAnswer(std::string_view data, std::string_view aid, const std::string& address);
    /// May read the store: never on an I/O thread.
    Answer homePageAnswer();
    /// The home page when its rankings are cached, else nullopt.
    std::optional<Answer> cachedHomePage();
    /// A GET of Campaigns::PREFIX + `path`.
    Answer campaignAnswer(std::string_view path) { return campaigns_.answer(path); }
    const WebGame& webGame() const { return webGame_; }
    /// The page origins allowed to call the API.
    const std::vector<std::string>& corsOrigins() const { return config_.corsOrigins; }
    bool storeAnswers() { return store_.ping(); }
    /// /metrics for `client`, who must be inside config.metricsFrom.
    Answer metricsAnswer(const std::string& client);
    Metrics& metrics() { return metrics_; }
    /// The request glue, for driving the services without sockets.
    HttpRouter& router() { return *router_; }
    const AccountService& accounts() const { return accounts_; }
    AccountService& accounts() { return accounts_; }
    ReplayService& replays() { return *replays_; }

private:
    void feedLoop();
    /// nullopt when the query is fine; the refusal otherwise.
    std::optional<Answer> refusedRankingQuery(std::string_view data, std::string_view aid, const std::string& address,
                                              std::optional<RankingQueryMessage>& query);

    const ServerConfig& config_;
    ServerLog& log_;
    Metrics metrics_;
    MeteredStore store_;  // every call of the given store, timed
    RankingService rankings_;
    AccountService accounts_;
    Campaigns campaigns_;
    WebGame webGame_;
    std::unique_ptr<ReplayService> replays_;
    std::unique_ptr<HashPool> hashes_;
    std::unique_ptr<HashPool> reports_;  // verified players' reports, without a hash
    std::unique_ptr<HashPool> campaignReads_;  // the same kind of pool, for disk reads
    std::unique_ptr<HashPool> storeReads_;     // and for requests waiting on a store read
    std::unique_ptr<OverdueAnswers> overdue_;
    std::unique_ptr<HttpRouter> router_;
    std::unique_ptr<HttpServer> http_;
    std::thread feed_;
    std::mutex feedMutex_;
    std::condition_variable feedWake_;
    bool stopping_ = false;
    std::atomic<std::int64_t> accountCount_{-1};  // -1: not counted yet
};

}  // namespace server
