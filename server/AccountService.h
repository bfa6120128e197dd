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

#include <optional>
#include <string>
#include <variant>

namespace server {

class AccountService {
public:
    AccountService(Store& store, RankingService& rankings, const ServerConfig& config, ServerLog& log);

    struct Admitted {
        AccountMessage message;
        std::string address;
        bool nameFree = false;  // a signup whose name performWithoutHash found free: not read again
    };
    /// The cheap checks (application, message, address limit), fit for an I/O thread: the
    /// answer of a refused request, or the request for perform().
    std::variant<Answer, Admitted> admit(std::string_view data, std::string_view aid, const std::string& address);
    /// The slow part: hashing and the store.
    Answer perform(const Admitted& request);
    /// The same for a report whose digest is remembered, or a signup refused before its hash
    /// (a name taken, bad data), with no hash: its answer, or nullopt when only perform() can
    /// tell (a new account, a digest not remembered). Store calls only.
    std::optional<Answer> performWithoutHash(Admitted& request);
    /// Both at once. `data` and `aid` as they came in the query; `address` the client's address.
    Answer handle(std::string_view data, std::string_view aid, const std::string& address);
    const PasswordHasher& hasher() const { return hasher_; }
    PasswordHasher& hasher() { return hasher_; }
    const VerifiedDigests& verifiedDigests() const { return verified_; }
    /// Requests each limit turned away so far.
    struct Refusals {
        std::uint64_t byAddress = 0, failuresByAccountAndAddress = 0, failuresByAccount = 0;
    };
    Refusals refusals() const { return {byAddress_.refused(), failuresByAccountAndAddress_.refused(), failuresByAccount_.refused()}; }

    struct Login {
        std::optional<AccountAuth> account;  // set when the login holds
        Answer refusal;                      // the answer otherwise
    };
    /// A login as "logupd" checks it (slow hash, failure limits, bans): for the hash pool.
    Login login(const std::string& login, const std::string& digest, const std::string& address);
    /// The same when the digest is remembered or a failure limit refuses; nullopt when it
    /// takes the hash (nothing counted then: login() counts the miss).
    std::optional<Login> loginWithoutHash(const std::string& login, const std::string& digest, const std::string& address);
    /// The packed {"status": word} answer of the account endpoints.
    Answer status(const char* word) const;

private:
    Answer signup(const SignupMessage& m, const std::string& address, bool nameFree);
    /// A signup's answer when it needs no hash (refused, or the name taken), else nullopt.
    std::optional<Answer> signupRefusal(const SignupMessage& m, const std::string& address);
    Answer logupd(const LogupdMessage& m, const std::string& address);
    Answer record(const LogupdMessage& m, Login checked, const std::string& address);
    std::optional<Answer> failureLimited(const std::string& key, const std::string& keyAndAddress, const std::string& address);
    Login admitted(std::optional<AccountAuth> account, bool remembered, const std::string& digest, const std::string& address);
    bool passwordMatches(const std::optional<AccountAuth>& account, const std::string& digest);
    bool knownGood(const std::optional<AccountAuth>& account, const std::string& digest);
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
