#include "server/ReplayService.h"

#include "protocol/MessagePacking.h"

#include <nlohmann/json.hpp>

namespace server {
namespace {
// Every upload costs a slow hash and up to a CPU budget of re-play: a player sends one per
// new best, so a few a minute is plenty.
constexpr double UPLOADS_PER_MINUTE_PER_ADDRESS = 6;
constexpr double UPLOAD_BURST_PER_ADDRESS = 6;

// The game versions this build plays are those the simulation was built as.
ReplayVerifierConfig verifierConfig(const ServerConfig& c) {
    ReplayVerifierConfig v;
    // The game's simulation keeps its player state in one process-wide store: one at a time.
    v.workers = 1;
    v.queueLimit = c.replayQueue;
    v.cpuSecondsPerReplay = c.replayCpuSeconds;
    v.playableVersions = c.replayVersions;
    return v;
}
}  // namespace

ReplayService::ReplayService(Store& store, RankingService& rankings, AccountService& accounts, const ServerConfig& config, ServerLog& log)
    : store_(store),
      rankings_(rankings),
      accounts_(accounts),
      config_(config),
      log_(log),
      byAddress_(UPLOADS_PER_MINUTE_PER_ADDRESS, UPLOAD_BURST_PER_ADDRESS) {
    ReplaySimulator simulator = config.replaySimulator;
    if (!simulator) {
        // Without the game's simulation every replay is of a version this server cannot play.
        simulator = [](const online::Replay&, const std::function<bool()>&) { return ReplayRun{}; };
    }
    verifier_ = std::make_unique<ReplayVerifier>(std::move(simulator), verifierConfig(config));
}

ReplayService::~ReplayService() = default;

std::variant<Answer, ReplayService::Admitted> ReplayService::admit(std::string_view data, std::string_view aid, std::string_view body,
                                                                   const std::string& address) {
    auto refuse = [&](const std::string& why, int status = 200) {
        log_.line("replay from " + address + " refused: " + why);
        return Answer::error(status);
    };
    if (!config_.knowsApp(std::string(aid))) return refuse("unknown aid");
    auto message = decodeReplayUpload(data);
    if (!message) return refuse(message.error);
    if (message.value->appId != aid) return refuse("\"aid\" differs from the message's");
    // The size cap comes before any work: a huge upload costs nothing but its bytes.
    if (body.empty() || body.size() > online::MAX_REPLAY_BYTES) return refuse("no replay, or one larger than allowed", 413);
    if (!byAddress_.allow(address)) return refuse("too many replays from this address", 429);
    return Admitted{std::move(*message.value), std::string(body), address};
}

void ReplayService::perform(Admitted request, std::function<void(Answer)> done) {
    auto checked = accounts_.login(request.message.login, request.message.passwordDigest, request.address);
    afterLogin(std::move(checked), std::move(request), std::move(done));
}

bool ReplayService::performWithoutHash(Admitted& request, const std::function<void(Answer)>& done) {
    auto checked = accounts_.loginWithoutHash(request.message.login, request.message.passwordDigest, request.address);
    if (!checked) return false;
    afterLogin(std::move(*checked), std::move(request), done);
    return true;
}

void ReplayService::afterLogin(AccountService::Login checked, Admitted request, std::function<void(Answer)> done) {
    if (!checked.account) return done(std::move(checked.refusal));
    const AccountAuth account = *checked.account;
    const auto record = store_.accountRecord(loginKey(request.message.login));
    // Only the game behind the stored best is worth a re-play; its totals come first.
    if (!record || record->totals.highscore != request.message.score) {
        log_.line("replay from " + request.address + " for account " + std::to_string(account.id) + " not checked: " +
                  std::to_string(request.message.score) + " is not its stored high score");
        return done(accounts_.status("stale"));
    }
    const std::int64_t score = request.message.score;
    const std::string address = request.address;
    auto shared = std::make_shared<std::string>(std::move(request.bytes));
    const bool queued = verifier_->submit(*shared, static_cast<int>(score), [this, account, score, address, shared, done](ReplayCheck check) {
        try {
            keep(account, *shared, score, check);
        } catch (const std::exception& e) {
            log_.line("replay from " + address + " for account " + std::to_string(account.id) + ": storing failed: " + e.what());
            return done(Answer::error(500));
        }
        log_.line("replay from " + address + " for account " + std::to_string(account.id) + " of " + std::to_string(score) + ": " +
                  replayVerdictName(check.verdict) + (check.reason.empty() ? "" : " (" + logSafe(check.reason) + ")"));
        done(accounts_.status(replayVerdictName(check.verdict)));
    });
    if (!queued) {
        log_.line("replay from " + address + " refused: the replay queue is full");
        done(Answer::error(503));
    }
}

void ReplayService::keep(const AccountAuth& account, const std::string& bytes, std::int64_t score, const ReplayCheck& check) {
    // A refused replay changes nothing: an earlier proof of the same best stays, and so it
    // does against one this server cannot play.
    if (check.verdict == ReplayVerdict::Refused) return;
    if (check.verdict == ReplayVerdict::Unverifiable) {
        if (auto proven = store_.provenReplayOf(loginKey(account.login)); proven && proven->score == score) return;
    }
    KeptReplay kept;
    kept.score = score;
    kept.verdict = replayVerdictName(check.verdict);
    kept.bytes = bytes;
    kept.keptAt = rankings_.now();
    if (auto decoded = online::decodeReplay(bytes)) kept.gameVersion = decoded.replay->gameVersion;
    if (auto entry = store_.keepReplay(account.id, kept)) rankings_.record(*entry);
}

Answer ReplayService::download(std::string_view data, std::string_view aid, const std::string& address) {
    if (!config_.knowsApp(std::string(aid))) {
        log_.line("replay query from " + address + " refused: unknown aid");
        return Answer::error();
    }
    auto query = decodeReplayQuery(data);
    if (!query || query.value->appId != aid) {
        log_.line("replay query from " + address + " refused: " + (query ? "\"aid\" differs from the query's" : query.error));
        return Answer::error();
    }
    auto kept = isAcceptableLogin(query.value->login) ? store_.provenReplayOf(loginKey(query.value->login)) : std::nullopt;
    nlohmann::ordered_json reply;
    if (!kept) {
        reply["status"] = "none";
        return Answer::json(reply.dump());
    }
    reply["status"] = "ok";
    reply["scr"] = std::to_string(kept->score);
    reply["rpl"] = online::base64Encode(kept->bytes);
    return Answer::json(reply.dump());
}

void ReplayService::drain() { verifier_->drain(); }

}  // namespace server
