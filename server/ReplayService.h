// The replay endpoints. A logged-in player sends the replay of the game behind their stored
// high score; it is re-played on the verifier's own thread and, when it plays to that score,
// the score is marked proven and the replay kept. Anyone may fetch the replay behind a
// proven score to watch it.
#pragma once
#include "server/AccountService.h"
#include "server/Answer.h"
#include "server/RankingService.h"
#include "server/RateLimiter.h"
#include "server/ReplayVerifier.h"
#include "server/RequestDecoder.h"
#include "server/ServerConfig.h"
#include "server/ServerLog.h"
#include "server/Store.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace server {

class ReplayService {
public:
    ReplayService(Store& store, RankingService& rankings, AccountService& accounts, const ServerConfig& config, ServerLog& log);
    ~ReplayService();

    struct Admitted {
        ReplayUploadMessage message;
        std::string bytes;
        std::string address;
    };
    /// The cheap checks of an upload, fit for an I/O thread.
    std::variant<Answer, Admitted> admit(std::string_view data, std::string_view aid, std::string_view body, const std::string& address);
    /// The login (slow: for the hash pool), then the re-play on the verifier; `done` runs once,
    /// on whichever thread finished.
    void perform(Admitted request, std::function<void(Answer)> done);
    /// The same when the login needs no hash (a remembered digest, a failure limit); false,
    /// `request` untouched and `done` not called, when it does.
    bool performWithoutHash(Admitted& request, const std::function<void(Answer)>& done);
    /// The replay behind a proven high score (a store read by key).
    Answer download(std::string_view data, std::string_view aid, const std::string& address);

    /// Blocks until every replay handed to the verifier is checked and stored (tests).
    void drain();

private:
    void afterLogin(AccountService::Login checked, Admitted request, std::function<void(Answer)> done);
    void keep(const AccountAuth& account, const std::string& bytes, std::int64_t score, const ReplayCheck& check);

    Store& store_;
    RankingService& rankings_;
    AccountService& accounts_;
    const ServerConfig& config_;
    ServerLog& log_;
    RateLimiter byAddress_;
    std::unique_ptr<ReplayVerifier> verifier_;  // null: this server plays no replays
};

}  // namespace server
