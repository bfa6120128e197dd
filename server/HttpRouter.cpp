/*
 * Turns a request into one Answer passed to a callback, choosing by method and path whether to
 * make it on the calling thread or on one of the lanes. dispatch wraps the caller's callback
 * first, so CORS fields, metrics and the access line are applied wherever the answer was made.
 * Jobs that leave the calling thread carry copies of the strings they need, because a request is
 * only views and references that last for the call. Exceptions become 500 or 503 in guarded, and a
 * lane with a full queue means a 503 at once.
 */
#include "server/HttpRouter.h"

#include "protocol/ServerMessages.h"
#include "server/GameServer.h"
#include "server/HttpTarget.h"
#include "server/Pages.h"
#include "server/ReplayService.h"
#include "protocol/Replay.h"
#include "server/WebGame.h"

#include <atomic>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>

namespace server {
namespace {

const char* HTML = "text/html; charset=utf-8";

Answer notFound() { return Answer{404, "not found", "text/plain"}; }

constexpr std::string_view HEALTH_PATH = "/healthz";

Answer healthAnswer(bool storeAnswers) {
    return Answer{storeAnswers ? 200 : 503, storeAnswers ? "ok" : "store unavailable", "text/plain"};
}

bool isWebGamePath(std::string_view path) {
    const std::string_view bare = WEB_GAME_PATH.substr(0, WEB_GAME_PATH.size() - 1);
    // The prefix without its last character matches only as the whole path, so a longer name that
    // merely begins the same way is not taken for the web game.
    return path == bare || path.rfind(WEB_GAME_PATH, 0) == 0;
}

Answer fromWebGame(WebAnswer w) {
    // A null body becomes an empty one.
    Answer a{w.status, w.body ? *w.body : std::string(), std::move(w.contentType)};
    for (auto& [name, value] : w.headers) {
        if (name == "Location") {
            a.location = std::move(value);
        } else {
            a.headers.emplace_back(std::move(name), std::move(value));
        }
    }
    return a;
}

// Caches keep one copy per origin; a Vary the answer already has (Accept-Encoding) is kept.
void allowOrigin(Answer& a, const std::optional<std::string>& origin) {
    // Without an origin only Vary is set, so a cache does not hand this copy to a page whose
    // origin would have earned the field.
    if (origin) a.headers.emplace_back("Access-Control-Allow-Origin", *origin);
    for (auto& [name, value] : a.headers) {
        if (name == "Vary") {
            value += ", Origin";
            return;
        }
    }
    a.headers.emplace_back("Vary", "Origin");
}

}  // namespace

HttpRouter::HttpRouter(GameServer& game, AccountService& accounts, ReplayService& replays, RouterLanes lanes, ServerLog& log,
                       bool accessLog, Metrics& metrics, const TrustedProxies& proxies)
    : game_(game),
      accounts_(accounts),
      replays_(replays),
      hashes_(lanes.hashes),
      reports_(lanes.reports),
      campaignReads_(lanes.campaignReads),
      storeReads_(lanes.storeReads),
      overdue_(lanes.overdue),
      log_(log),
      accessLog_(accessLog),
      metrics_(metrics),
      proxies_(proxies) {}

size_t HttpRouter::bodyLimit(std::string_view method, std::string_view target, size_t usual) {
    if (method != "POST") return usual;
    // With no '?' find gives npos, and substr then keeps the whole target.
    const std::string_view path = target.substr(0, target.find('?'));
    return path == online::REPLAY_UPLOAD_ENDPOINT ? online::MAX_REPLAY_BYTES : usual;
}

// Admits the upload on the calling thread, tries it on the report lane, and moves to the hash pool
// only when performWithoutHash returns false. The client is answered by the refusal, by a full
// queue, by a failure caught in guarded, or by the callback given to the service.
void HttpRouter::uploadReplay(const HttpRequest& request, const std::string& path, const HttpTarget& target, Done finish) {
    std::shared_ptr<ReplayService::Admitted> admitted;
    // admitted stays null both when the service refuses and when admit throws, so the one check
    // below covers both: refused then holds the service's answer or the error made by guarded.
    Answer refused = guarded(request, path, [&] {
        auto verdict = replays_.admit(target.param("data"), target.param("aid"), request.body, request.address);
        if (auto* answer = std::get_if<Answer>(&verdict)) return std::move(*answer);
        admitted = std::make_shared<ReplayService::Admitted>(std::move(std::get<ReplayService::Admitted>(verdict)));
        return Answer{};
    });
    if (!admitted) return finish(std::move(refused));
    // A login that hashes runs in the hash pool, one with a remembered digest on the report
    // lane; the re-play then runs on the verifier.
    auto answeringOnce = [finish] {
        // The flag is shared by all copies of one callback, and exchange is atomic, so if the
        // service answers and then throws, only the first answer reaches finish. Each attempt
        // makes a flag of its own, so performWithoutHash must not have answered, nor answer later,
        // when it returns false.
        auto once = std::make_shared<std::atomic<bool>>(false);
        return [finish, once](Answer a) {
            if (!once->exchange(true)) finish(std::move(a));
        };
    };
    auto hashed = [this, admitted, finish, path, answeringOnce] {
        const HttpRequest inPool{"POST", path, admitted->address};
        auto answerOnce = answeringOnce();
        Answer failed = guarded(inPool, path, [&] {
            replays_.perform(std::move(*admitted), answerOnce);
            return Answer{};
        });
        // The lambda's empty Answer means that nothing was thrown; the check relies on a default
        // Answer having status 200. The real answer comes through answerOnce, possibly after
        // perform has returned.
        if (failed.status != 200) answerOnce(std::move(failed));
    };
    // Runs on a report lane thread, when dispatch may long have returned, so the address is copied
    // rather than read from the request.
    auto toHashPool = [this, finish, hashed, address = request.address] {
        if (!hashes_.submit(hashed)) {
            log_.line("replay from " + address + " refused: the hash queue is full");
            finish(Answer::error(503));
        }
    };
    auto tryRemembered = [this, admitted, path, answeringOnce, toHashPool] {
        const HttpRequest inLane{"POST", path, admitted->address};
        auto answerOnce = answeringOnce();
        bool loggedIn = true;
        Answer failed = guarded(inLane, path, [&] {
            // Passed without a move, because the hash pool still needs it when this returns false.
            loggedIn = replays_.performWithoutHash(*admitted, answerOnce);
            return Answer{};
        });
        if (failed.status != 200) return answerOnce(std::move(failed));
        if (!loggedIn) toHashPool();
    };
    if (!reports_.submit(tryRemembered)) {
        log_.line("replay from " + request.address + " refused: the report queue is full");
        finish(Answer::error(503));
    }
}

// Runs make and turns whatever it throws into an answer, so that no exception escapes into a lane
// thread or the I/O loop. The request serves only for the log line, which is why jobs can pass one
// rebuilt from a path and an address.
Answer HttpRouter::guarded(const HttpRequest& request, const std::string& path, const std::function<Answer()>& make) {
    try {
        return make();
    } catch (const StoreBusy& e) {
        log_.line("request " + logSafe(path) + " from " + request.address + " refused: " + e.what());
        return Answer::error(503);
    } catch (const std::exception& e) {
        log_.line("request " + logSafe(path) + " from " + request.address + " failed: " + e.what());
    } catch (...) {
        log_.line("request " + logSafe(path) + " from " + request.address + " failed: unknown failure");
    }
    return Answer::error(500);
}

void HttpRouter::dispatch(const HttpRequest& received, Done done) {
    // Taken before a lane is chosen, so the measured time includes any wait in a queue.
    const auto start = std::chrono::steady_clock::now();
    // From here on the client is who our proxies say it is: limits, logs and /metrics.
    const std::string client = proxies_.clientAddress(
        received.address, proxies_.empty() || !received.headers ? std::string() : received.headers->all(FORWARDED_FOR_FIELD));
    // The address field is a reference, here to the local client string, so a job that outlives
    // this call must copy it.
    const HttpRequest request{received.method, received.target, client, received.headers, received.body};
    const HttpTarget target(request.target);
    const std::string& path = target.path();
    // The request's header fields are gone once this call returns: the origin is read now.
    const bool cors = !game_.corsOrigins().empty();
    std::optional<std::string> origin;
    if (cors) origin = allowedOrigin(game_.corsOrigins(), request.header("Origin"));
    // Every way out of dispatch goes through this wrapper, so it must be called once per request:
    // a second call would count and log the request again. It owns copies of the method, path and
    // address, since it may run on another thread after the request is gone. The CORS fields are
    // added before done takes the answer away.
    Done finish = [this, done = std::move(done), address = client, method = std::string(request.method), path, start,
                   endpoint = endpointOf(path), cors, origin = std::move(origin)](Answer a) {
        if (cors) allowOrigin(a, origin);
        const auto took = std::chrono::steady_clock::now() - start;
        metrics_.countRequest(endpoint, a.status, took);
        logAccess(address, method, path, a.status, a.body.size(), took);
        done(std::move(a));
    };
    // HEAD is routed like GET and gets the same Answer, body included.
    const bool get = request.method == "GET" || request.method == "HEAD";
    if (request.method == "POST" && path == online::REPLAY_UPLOAD_ENDPOINT) return uploadReplay(request, path, target, std::move(finish));
    // Any other method, and a POST to any other path, gets a 404 rather than a 405.
    if (!get) return finish(notFound());
    // The prefix alone, with nothing after it, is not a campaign request and falls through to the
    // checks below.
    if (path.size() > Campaigns::PREFIX.size() && path.rfind(Campaigns::PREFIX, 0) == 0) {
        // Never on an I/O thread: a video is megabytes of disk, and a cold disk is slow.
        auto job = [this, finish, path, address = request.address] {
            const HttpRequest inPool{"GET", path, address};
            finish(guarded(inPool, path, [&] { return game_.campaignAnswer(std::string_view(path).substr(Campaigns::PREFIX.size())); }));
        };
        if (!campaignReads_.submit(job)) {
            log_.line("campaign request from " + request.address + " refused: the campaign readers are busy");
            // The job holds a copy of finish, not the moved original, so it can still be called
            // here when the queue is full.
            finish(Answer::error(503));
        }
        return;
    }
    if (readsTheStore(path)) return storeRead(request, path, target, std::move(finish));
    // Whatever is neither a store read nor an account request is answered before this call
    // returns.
    if (path != online::ACCOUNT_ENDPOINT) return finish(guarded(request, path, [&] { return quick(request, path, target); }));

    std::shared_ptr<AccountService::Admitted> admitted;
    Answer refused = guarded(request, path, [&] {
        auto verdict = accounts_.admit(target.param("data"), target.param("aid"), request.address);
        if (auto* answer = std::get_if<Answer>(&verdict)) return std::move(*answer);
        admitted = std::make_shared<AccountService::Admitted>(std::move(std::get<AccountService::Admitted>(verdict)));
        return Answer{};
    });
    if (!admitted) return finish(std::move(refused));
    // A report first tries the remembered digests in the report lane, and a signup looks its
    // name up there: a verified player's report and a name taken are answered without waiting
    // behind the hashes of a signup or login flood.
    auto tryRemembered = [this, admitted, finish, path] {
        const HttpRequest inLane{"GET", path, admitted->address};
        std::optional<Answer> answer;
        // Set only once performWithoutHash has returned, which tells an exception apart from an
        // empty optional. An exception is answered as a failure; an empty optional sends the
        // request on to the hash pool.
        bool ran = false;
        Answer failure = guarded(inLane, path, [&] {
            answer = accounts_.performWithoutHash(*admitted);
            ran = true;
            return Answer{};
        });
        if (!ran) return finish(std::move(failure));
        if (answer) return finish(std::move(*answer));
        hashAccountRequest(admitted, path, finish);
    };
    if (!reports_.submit(tryRemembered)) {
        log_.line("account request from " + request.address + " refused: the report queue is full");
        finish(Answer::error(503));
    }
}

// A path added here needs its own branch in storeRead, which treats one it does not know first as
// a ranking and, on a cache miss, as a replay download.
bool HttpRouter::readsTheStore(std::string_view path) {
    return path == online::LEADERBOARD_ENDPOINT || path == online::HOME_PAGE_PATH || path == online::REPLAY_DOWNLOAD_ENDPOINT ||
           path == HEALTH_PATH;
}

void HttpRouter::storeRead(const HttpRequest& request, const std::string& path, const HttpTarget& target, Done finish) {
    if (path == HEALTH_PATH) {
        // The overdue answer is the same one a failed check gives, so a store that hangs and a
        // store that says no look alike to whoever polls.
        return onStoreLane(request, path, [this] { return healthAnswer(game_.storeAnswers()); }, healthAnswer(false), std::move(finish));
    }
    if (path != online::REPLAY_DOWNLOAD_ENDPOINT) {
        // Answered here from the cache; only a miss waits on the store.
        bool missed = false;
        // missed stays false when the cache lookup throws, so the error is answered here and the
        // request does not go on to the store.
        Answer cached = guarded(request, path, [&] {
            std::optional<Answer> a = path == online::HOME_PAGE_PATH
                                          ? game_.cachedHomePage()
                                          : game_.cachedRankingAnswer(target.param("data"), target.param("aid"), request.address);
            missed = !a;
            // On a miss the empty Answer is only a filler and is dropped.
            return a ? std::move(*a) : Answer{};
        });
        if (!missed) return finish(std::move(cached));
    }
    std::function<Answer()> work;
    if (path == online::HOME_PAGE_PATH) {
        work = [this] { return game_.homePageAnswer(); };
    } else {
        const bool ranking = path == online::LEADERBOARD_ENDPOINT;
        // The parameters are copied out of target, a local of dispatch that may be gone by the
        // time the lane runs this.
        work = [this, ranking, data = std::string(target.param("data")), aid = std::string(target.param("aid")), address = request.address] {
            return ranking ? game_.rankingAnswer(data, aid, address) : game_.replayAnswer(data, aid, address);
        };
    }
    onStoreLane(request, path, std::move(work), Answer::error(503), std::move(finish));
}

void HttpRouter::onStoreLane(const HttpRequest& request, const std::string& path, std::function<Answer()> work, Answer overdue,
                             Done finish) {
    // The lane job, the full-queue branch and the overdue watch share this one object, so a store
    // result that comes after the overdue answer does not reach finish a second time.
    auto answer = std::make_shared<AnswerOnce>(std::move(finish));
    auto job = [this, answer, work = std::move(work), path, address = request.address] {
        const HttpRequest inLane{"GET", path, address};
        (*answer)(guarded(inLane, path, work));
    };
    // One told 503 already is let go unrun: the store is spared the read.
    if (!storeReads_.submit(std::move(job), [answer] { return !answer->answered(); })) {
        log_.line("request " + logSafe(path) + " from " + request.address + " refused: the store queue is full");
        (*answer)(std::move(overdue));
        return;
    }
    const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(overdue_.bound()).count();
    // Watching starts only after the lane has taken the job, so a quick job may have answered
    // already by this point.
    overdue_.watch(answer, std::move(overdue), [this, path, address = request.address, bound] {
        log_.line("request " + logSafe(path) + " from " + address + " answered 503: the store did not answer within " +
                  std::to_string(bound) + " ms");
    });
}

// The last attempt at an account request, reached from the report lane. Here the result of guarded
// goes straight to finish, so a success and a caught exception take the same way out.
void HttpRouter::hashAccountRequest(std::shared_ptr<AccountService::Admitted> admitted, const std::string& path, Done finish) {
    auto job = [this, admitted, finish, path] {
        const HttpRequest inPool{"GET", path, admitted->address};
        finish(guarded(inPool, path, [&] { return accounts_.perform(*admitted); }));
    };
    if (!hashes_.submit(job)) {
        log_.line("account request from " + admitted->address + " refused: the hash queue is full");
        finish(Answer::error(503));
    }
}

// Blocks until the callback has run, so calling it from a lane thread that the answer itself needs
// could wait forever. The promise is behind a shared_ptr because std::function needs a copyable
// callable and a promise can only be moved.
Answer HttpRouter::answer(const HttpRequest& request) {
    auto promise = std::make_shared<std::promise<Answer>>();
    auto future = promise->get_future();
    dispatch(request, [promise](Answer a) { promise->set_value(std::move(a)); });
    return future.get();
}

Answer HttpRouter::quick(const HttpRequest& request, const std::string& path, const HttpTarget& target) {
    if (path == online::VERSION_ENDPOINT) {
        Answer a = game_.versionAnswer(target.param("appid"), target.param("appver"));
        // A refusal is recognised by its body alone; the client still gets the answer unchanged.
        if (a.body == "error") log_.line("version query from " + request.address + " refused");
        return a;
    }
    if (path == "/mobile/vantro") {
        Answer a{302, "", "text/plain"};
        a.location = std::string(online::HOME_PAGE_PATH);
        return a;
    }
    if (path == online::PRIVACY_PAGE_PATH) return Answer{200, privacyPage(), HTML};
    if (path == METRICS_PATH) return game_.metricsAnswer(request.address);
    if (isWebGamePath(path)) {
        // Header fields can be read here because quick runs before dispatch returns; jobs on the
        // lanes have none.
        return fromWebGame(game_.webGame().answer(path, request.header("Accept-Encoding"), request.header("If-None-Match")));
    }
    return notFound();
}

void HttpRouter::refused(const std::string& address, int status, size_t bytes) {
    // Such a request never reaches dispatch, so it is counted and logged here, with "-" for the
    // method, path and duration it does not have.
    metrics_.countUnread(status);
    logAccess(address, "-", "-", status, bytes);
}

void HttpRouter::logAccess(const std::string& address, std::string_view method, std::string_view path, int status, size_t bytes,
                           std::optional<std::chrono::nanoseconds> took) {
    if (!accessLog_) return;
    char duration[32] = "-";
    // For example, 1234567 ns is written as 1.235ms; without a time the buffer keeps its "-".
    if (took) std::snprintf(duration, sizeof duration, "%.3fms", std::chrono::duration<double, std::milli>(*took).count());
    // Method and path come from the client as sent, so both pass through logSafe before they join
    // the line.
    log_.access("access " + address + " " + logSafe(method) + " " + logSafe(path) + " " + std::to_string(status) + " " +
                std::to_string(bytes) + " " + duration);
}

}  // namespace server
