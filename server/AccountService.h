// The account endpoint: "signup" creates an account, "logupd" logs in and records totals.
#pragma once
#include "server/Answer.h"
#include "server/PasswordHasher.h"
#include "server/RankingService.h"
#include "server/RateLimiter.h"
#include "server/RequestDecoder.h"
#include "server/ServerConfig.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "server/VerifiedDigests.h"

#include <string>
#include <variant>

namespace server {

class AccountService {
public:
    AccountService(Store& store, RankingService& rankings, const ServerConfig& config, ServerLog& log);

    struct Admitted {
        AccountMessage message;
        std::string address;
    };
    /// The cheap checks (application, message, address limit), fit for an I/O thread: the
    /// answer of a refused request, or the request for perform().
    std::variant<Answer, Admitted> admit(std::string_view data, std::string_view aid, const std::string& address);
    /// The slow part: hashing and the store.
    Answer perform(const Admitted& request);
    /// Both at once. `data` and `aid` as they came in the query; `address` the client's address.
    Answer handle(std::string_view data, std::string_view aid, const std::string& address);
    const PasswordHasher& hasher() const { return hasher_; }
    const VerifiedDigests& verifiedDigests() const { return verified_; }

private:
    Answer signup(const SignupMessage& m, const std::string& address);
    Answer logupd(const LogupdMessage& m, const std::string& address);
    bool passwordMatches(const std::optional<AccountAuth>& account, const std::string& digest);
    bool knownGood(const std::optional<AccountAuth>& account, const std::string& digest);
    Answer status(const char* word) const;
    void refuse(const std::string& address, const std::string& why);

    Store& store_;
    RankingService& rankings_;
    const ServerConfig& config_;
    ServerLog& log_;
    PasswordHasher hasher_;
    VerifiedDigests verified_;
    RateLimiter byAddress_;
    RateLimiter failuresByAccountAndAddress_;
    RateLimiter failuresByAccount_;
    std::string dummyHash_;  // verified for unknown users, so they take as long as a wrong password
};

}  // namespace server
