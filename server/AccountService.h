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

#include <string>

namespace server {

class AccountService {
public:
    AccountService(Store& store, RankingService& rankings, const ServerConfig& config, ServerLog& log);

    /// `data` and `aid` as they came in the query; `address` the client's address.
    Answer handle(std::string_view data, std::string_view aid, const std::string& address);

private:
    Answer signup(const SignupMessage& m, const std::string& address);
    Answer logupd(const LogupdMessage& m, const std::string& address);
    Answer status(const char* word) const;
    void refuse(const std::string& address, const std::string& why);

    Store& store_;
    RankingService& rankings_;
    const ServerConfig& config_;
    ServerLog& log_;
    PasswordHasher hasher_;
    RateLimiter byAddress_;
    RateLimiter byAccount_;
};

}  // namespace server
