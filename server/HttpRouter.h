// Which answer a request gets: the glue between the HTTP layer and the services. Quick
// answers are made on the calling (I/O) thread; account requests, which hash passwords,
// go to the hash pool and are answered from there (a score report, or a signup for a name
// already taken, is tried in a lane of its own first); campaign requests, which read the
// campaign folder and videos of many megabytes, go to a pool of their own; and requests
// that wait on a store read (a ranking the cache misses, a replay download, /healthz) go to
// the store lane, where a slow store holds nobody else and its clients are answered in time.
#pragma once
#include "server/AccountService.h"
#include "server/Answer.h"
#include "server/HashPool.h"
#include "server/Metrics.h"
#include "server/OverdueAnswers.h"
#include "server/ServerLog.h"
#include "server/TrustedProxies.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class GameServer;

/// A request's header fields, whatever the transport keeps them in.
class RequestHeaders {
public:
    virtual ~RequestHeaders() = default;
    /// The field's value, "" when absent; names compare without case.
    virtual std::string_view get(std::string_view name) const = 0;
    /// Every value of a field sent more than once, joined by commas in order (as a list
    /// field may be split over several lines).
    virtual std::string all(std::string_view name) const { return std::string(get(name)); }
};

struct HttpRequest {
    std::string_view method;  // as sent
    std::string_view target;  // path and query as sent
    const std::string& address;
    const RequestHeaders* headers = nullptr;  // null: none known (jobs in the hash pool, fuzzing)
    std::string_view body = {};               // only a replay upload has one

    std::string_view header(std::string_view name) const { return headers ? headers->get(name) : std::string_view{}; }
};

/// The pools requests are handed to, off the I/O threads.
struct RouterLanes {
    HashPool& hashes;
    HashPool& reports;  // score reports of verified players and taken names: store work only, no hash
    HashPool& campaignReads;
    HashPool& storeReads;     // requests waiting on one store read
    OverdueAnswers& overdue;  // answers those the store keeps too long
};

class HttpRouter {
public:
    using Done = std::function<void(Answer)>;

    /// Requests from `proxies` are taken to come from the client their X-Forwarded-For names.
    HttpRouter(GameServer& game, AccountService& accounts, class ReplayService& replays, RouterLanes lanes, ServerLog& log,
               bool accessLog, Metrics& metrics, const TrustedProxies& proxies);

    /// The most body a request for `target` may carry (a replay upload; the rest send none).
    static size_t bodyLimit(std::string_view method, std::string_view target, size_t usual);
    /// Calls `done` exactly once: at once, or later from a thread of one of the pools.
    void dispatch(const HttpRequest& request, Done done);
    /// The same, waiting for the answer (tests, fuzzing).
    Answer answer(const HttpRequest& request);
    /// One access line; the query is left out, it carries password digests. `took`: from the
    /// head read to the answer handed over ("-" when unknown).
    void logAccess(const std::string& address, std::string_view method, std::string_view path, int status, size_t bytes,
                   std::optional<std::chrono::nanoseconds> took = std::nullopt);
    /// A request the transport refused before it could be read (too large, malformed).
    void refused(const std::string& address, int status, size_t bytes);

private:
    Answer quick(const HttpRequest& request, const std::string& path, const class HttpTarget& target);
    Answer guarded(const HttpRequest& request, const std::string& path, const std::function<Answer()>& make);

    GameServer& game_;
    void uploadReplay(const HttpRequest& request, const std::string& path, const class HttpTarget& target, Done finish);
    void hashAccountRequest(std::shared_ptr<AccountService::Admitted> admitted, const std::string& path, Done finish);
    /// The paths whose answer may wait on a store read, and how they get it: from a cache on
    /// the calling thread, else on the store lane.
    static bool readsTheStore(std::string_view path);
    void storeRead(const HttpRequest& request, const std::string& path, const class HttpTarget& target, Done finish);
    /// Runs `work` on the store lane; the client gets `overdue` if it has not answered in time.
    void onStoreLane(const HttpRequest& request, const std::string& path, std::function<Answer()> work, Answer overdue, Done finish);

    AccountService& accounts_;
    class ReplayService& replays_;
    HashPool& hashes_;
    HashPool& reports_;
    HashPool& campaignReads_;
    HashPool& storeReads_;
    OverdueAnswers& overdue_;
    ServerLog& log_;
    bool accessLog_;
    Metrics& metrics_;
    const TrustedProxies& proxies_;
};

}  // namespace server
