/*
 * Wires the store, rankings, accounts and replays to the HTTP layer and builds the answers for
 * rankings, versions, metrics and the home page. The constructor loads the rankings before any
 * request can arrive; run() then blocks in the HTTP layer while a feed thread keeps the rankings
 * and the account count current. The cached variants of an answer return nullopt where the full
 * ones may read the store. stop() ends both the serving and the feed.
 */
#include "server/GameServer.h"

#include "protocol/ServerMessages.h"
#include "server/Pages.h"
#include "server/RequestDecoder.h"

#include "server/HashPool.h"
#include "server/OverdueAnswers.h"
#include "server/HttpRouter.h"
#include "server/HttpServer.h"
#include "server/ReplayService.h"

#include <chrono>

namespace server {
namespace {

constexpr int HOME_PAGE_ROWS = 20;
const char* HTML = "text/html; charset=utf-8";

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

bool ServerConfig::knowsApp(const std::string& id) const {
    for (const auto& known : applicationIds()) {
        if (known == id) return true;
    }
    return false;
}

std::string ServerConfig::newestVersion(const std::string& appId) const {
    auto it = newestVersions.find(appId);
    return it == newestVersions.end() ? DEFAULT_NEWEST_VERSION : it->second;
}

GameServer::GameServer(Store& store, const ServerConfig& config, ServerLog& log, RankingService::Clock clock)
    : config_(config),
      log_(log),
      store_(store, metrics_),
      rankings_(store_, clock ? std::move(clock) : RankingService::Clock(unixNow), config.provenOnly),
      accounts_(store_, rankings_, config, log),
      campaigns_(config.campaignsFolder, log),
      webGame_(config.webDir) {
    // Runs before the pools start, so an exception from the store ends construction with none of
    // their threads running.
    const size_t loaded = rankings_.catchUp();
    metrics_.feedRead();
    for (const std::string& note : store.openingNotes()) log_.line(note);
    log_.line("rankings: " + std::to_string(loaded) + " accounts read from the " + store.kind() + " store");
    replays_ = std::make_unique<ReplayService>(store, rankings_, accounts_, config, log);
    hashes_ = std::make_unique<HashPool>(config.concurrentHashes, config.hashQueue);
    reports_ = std::make_unique<HashPool>(config.reportThreads, config.reportQueue);
    campaignReads_ = std::make_unique<HashPool>(config.campaignReadThreads, config.campaignReadQueue);
    storeReads_ = std::make_unique<HashPool>(config.storeThreads, config.storeQueue);
    // Going through a duration of double keeps fractions of a second: 0.5 becomes 500 ms.
    overdue_ = std::make_unique<OverdueAnswers>(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(config.storeAnswerSeconds)));
    router_ = std::make_unique<HttpRouter>(*this, accounts_, *replays_, RouterLanes{*hashes_, *reports_, *campaignReads_, *storeReads_, *overdue_},
                                           log_, config.accessLog, metrics_, config.trustedProxies);
    http_ = std::make_unique<HttpServer>(config, *router_, log_);
}

GameServer::~GameServer() {
    stop();
    // run() joins this thread itself when it returns normally; destroying a std::thread that is
    // still joinable would end the process.
    if (feed_.joinable()) feed_.join();
    // The pools go first: their queued work holds connections of the HTTP layer. The report
    // lane hands misses to the hash pool, so it stops before it.
    reports_.reset();
    hashes_.reset();
    campaignReads_.reset();
    storeReads_.reset();
    overdue_.reset();
    replays_.reset();  // after the pool: a login finishing there may still hand it a replay
    http_.reset();
}

Answer GameServer::homePageAnswer() {
    HomePageRankings r;
    r.scores = rankings_.top(Ranking::Scores, OsFilter::All, Period::All, HOME_PAGE_ROWS);
    r.richest = rankings_.top(Ranking::Richest, OsFilter::All, Period::All, HOME_PAGE_ROWS);
    r.players = rankings_.top(Ranking::Players, OsFilter::All, Period::All, HOME_PAGE_ROWS);
    return Answer{200, server::homePage(r, webGame_.available()), HTML};
}

// All three rankings must be cached: if scores and richest are there but players is not, the
// result is nullopt and the page has to come from homePageAnswer().
std::optional<Answer> GameServer::cachedHomePage() {
    HomePageRankings r;
    auto scores = rankings_.cachedTop(Ranking::Scores, OsFilter::All, Period::All, HOME_PAGE_ROWS);
    auto richest = rankings_.cachedTop(Ranking::Richest, OsFilter::All, Period::All, HOME_PAGE_ROWS);
    auto players = rankings_.cachedTop(Ranking::Players, OsFilter::All, Period::All, HOME_PAGE_ROWS);
    if (!scores || !richest || !players) return std::nullopt;
    r.scores = std::move(*scores);
    r.richest = std::move(*richest);
    r.players = std::move(*players);
    return Answer{200, server::homePage(r, webGame_.available()), HTML};
}

// Shared by both ranking answers so that they refuse alike. `query` is set only when nullopt is
// returned, which is why the callers dereference it without a test.
std::optional<Answer> GameServer::refusedRankingQuery(std::string_view data, std::string_view aid, const std::string& address,
                                                      std::optional<RankingQueryMessage>& query) {
    if (!config_.knowsApp(std::string(aid))) {
        log_.line("ranking query from " + address + " refused: unknown aid");
        return Answer::error();
    }
    auto decoded = decodeRankingQuery(data);
    if (!decoded) {
        log_.line("ranking query from " + address + " refused: " + decoded.error);
        return Answer::error();
    }
    if (decoded.value->appId != aid) {
        log_.line("ranking query from " + address + " refused: \"aid\" differs from the query's");
        return Answer::error();
    }
    query = std::move(decoded.value);
    return std::nullopt;
}

Answer GameServer::rankingAnswer(std::string_view data, std::string_view aid, const std::string& address) {
    std::optional<RankingQueryMessage> query;
    if (auto refused = refusedRankingQuery(data, aid, address, query)) return std::move(*refused);
    return Answer::json(rankings_.reply(*query));
}

// A refusal needs no store, so it is returned as a finished answer; nullopt means only that the
// reply is not cached. The same arguments can then go to rankingAnswer(), which decodes them
// afresh.
std::optional<Answer> GameServer::cachedRankingAnswer(std::string_view data, std::string_view aid, const std::string& address) {
    std::optional<RankingQueryMessage> query;
    if (auto refused = refusedRankingQuery(data, aid, address, query)) return refused;
    auto reply = rankings_.cachedReply(*query);
    if (!reply) return std::nullopt;
    return Answer::json(std::move(*reply));
}

Answer GameServer::replayAnswer(std::string_view data, std::string_view aid, const std::string& address) {
    return replays_->download(data, aid, address);
}

// Either version failing to parse is an error, so a malformed configured version makes every query
// for that app fail. An update is offered only when the asked version compares below the newest;
// an equal one gets false.
Answer GameServer::versionAnswer(const std::string& appId, const std::string& appVersion) const {
    if (!config_.knowsApp(appId)) return Answer::error();
    auto asked = parseVersion(appVersion);
    const std::string newestText = config_.newestVersion(appId);
    auto newest = parseVersion(newestText);
    if (!asked || !newest) return Answer::error();
    nlohmann::ordered_json reply;
    reply["newest_version"] = newestText;
    reply["update_available"] = compareVersions(*asked, *newest) < 0;
    return Answer::json(reply.dump());
}

Answer GameServer::metricsAnswer(const std::string& client) {
    if (!config_.metricsFrom.contains(client)) {
        log_.line("metrics query from " + client + " refused: not inside --metrics-from");
        return Answer{403, "forbidden", "text/plain"};
    }
    Metrics::Gauges g;
    g.hashQueue = hashes_->queued();
    g.hashQueueCapacity = config_.hashQueue;
    g.reportQueue = reports_->queued();
    g.reportQueueCapacity = config_.reportQueue;
    g.storeQueue = storeReads_->queued();
    g.storeQueueCapacity = config_.storeQueue;
    // Stays -1 until the feed thread's first successful count; a scrape only reads the atomic and
    // does not wait for a count.
    g.accounts = accountCount_;
    g.rankedAccounts = rankings_.index().size(Ranking::Scores, OsFilter::All, Period::All, rankings_.now());
    g.revision = rankings_.index().lastRev();
    g.openConnections = http_->connections().open();
    const auto refused = accounts_.refusals();
    g.limitedByAddress = refused.byAddress;
    g.limitedByAccountAndAddress = refused.failuresByAccountAndAddress;
    g.limitedByAccount = refused.failuresByAccount;
    return Answer{200, metrics_.render(g), METRICS_CONTENT_TYPE};
}

int GameServer::bind() { return http_->bind(); }

bool GameServer::run() {
    {
        std::lock_guard lock(feedMutex_);
        // A stop() that came before run() is honoured here: no feed thread starts, and that counts
        // as success.
        if (stopping_) return true;
    }
    feed_ = std::thread([this] { feedLoop(); });
    const bool ok = http_->run();
    // http_->run() can also return because serving failed, with stopping_ still false; without
    // this call the feed loop would go on and the join would not return.
    stop();
    if (feed_.joinable()) feed_.join();
    log_.flush();
    return ok;
}

bool GameServer::isRunning() const { return http_->isRunning(); }

void GameServer::stop() {
    {
        std::lock_guard lock(feedMutex_);
        // Set under the mutex the feed loop waits with; otherwise the change could fall between
        // its test and its sleep, and the wake-up would be missed until the interval ran out.
        stopping_ = true;
    }
    feedWake_.notify_all();
    if (http_) http_->stop();
}

void GameServer::feedLoop() {
    const auto interval = std::chrono::duration<double>(config_.feedIntervalSeconds);
    // With a feed interval of 5 s and a count every 60 s, about one pass in twelve counts the
    // accounts.
    const auto countEvery =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(config_.accountCountSeconds));
    std::chrono::steady_clock::time_point counted{};
    std::unique_lock lock(feedMutex_);
    while (!feedWake_.wait_for(lock, interval, [this] { return stopping_; })) {
        // Released for the store work so that stop() is not held up by a slow read, and taken
        // again before stopping_ is tested.
        lock.unlock();
        log_.flush();
        // A full count is too slow for a scrape's I/O thread: it is taken here, now and then.
        if (std::chrono::steady_clock::now() - counted >= countEvery) {
            // Caught on its own so that a failed count neither ends the thread nor skips the
            // rankings below.
            try {
                accountCount_ = store_.countAccounts();
            } catch (const std::exception& e) {
                log_.line(std::string("counting the accounts failed: ") + e.what());
            }
            // Moved on after a failure too, so the retry waits a full countEvery instead of coming
            // at the next pass.
            counted = std::chrono::steady_clock::now();
        }
        try {
            rankings_.catchUp();
            metrics_.feedRead();
        } catch (const std::exception& e) {
            log_.line(std::string("rankings: reading updates failed: ") + e.what());
        }
        lock.lock();
    }
}

}  // namespace server
