/*
 * Takes encoded account requests, creates accounts, and checks logins that carry a player's totals
 * before those go to the store and the rankings. admit() comes first and yields either a refusal
 * or a request for perform(). A caller may try performWithoutHash() in between: it settles
 * whatever needs no slow password hash and returns nothing when perform() has to finish the same
 * request. Both ways share the failure limiters and the remembered digests, and both end a report
 * in record().
 */
#include "server/AccountService.h"

#include "protocol/Crypt.h"
#include "protocol/MessagePacking.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace server {
namespace {

// sodium_memcmp reads the same number of bytes from both sides, so the sizes have to be equal
// first. Its time does not depend on where the two differ.
bool sameDigest(const std::string& a, const std::string& b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

// What a remembered digest is bound to: read from the store on every report, so a change by
// another process (a new password, a rename, a deletion) is seen at once, without the feed.
std::string stateOf(const AccountAuth& a) {
    std::string state = a.passwordHash;
    // The zero byte keeps neighbouring fields apart: login "ab" with name "c" must not give the
    // same state as "a" with "bc". A ban is not part of the state, because admitted() looks at it
    // on each login.
    for (const std::string* field : {&a.login, &a.publicName}) {
        state += '\0';
        state += *field;
    }
    return state;
}

}  // namespace

// Members are initialized in the order of their declaration, so hasher_ has to be declared before
// dummyHash_, which uses it. The account limit is set per hour but handed over per minute: 30 an
// hour become 0.5, and dividing by 60.0 keeps the fraction.
AccountService::AccountService(Store& store, RankingService& rankings, const ServerConfig& config, ServerLog& log)
    : store_(store),
      rankings_(rankings),
      config_(config),
      log_(log),
      hasher_(config.passwordLimits, config.concurrentHashes),
      verified_(config.verifiedDigests),
      byAddress_(config.loginsPerMinutePerAddress, config.loginBurstPerAddress),
      failuresByAccountAndAddress_(config.loginsPerMinutePerAccount, config.loginBurstPerAccount),
      failuresByAccount_(config.accountFailuresPerHour / 60.0, config.accountFailureBurst),
      dummyHash_(hasher_.hash("no account has this password digest").value_or("")) {}

// The outcome travels inside the encrypted body under HTTP 200, even when it is a refusal such as
// "nouser"; Answer::error is used where the request itself is turned away.
Answer AccountService::status(const char* word) const {
    nlohmann::ordered_json reply;
    reply["status"] = word;
    return Answer{200, online::CryptSimple(reply.dump()), "text/plain; charset=utf-8"};
}

void AccountService::refuse(const std::string& address, const std::string& why) {
    log_.line("account request from " + address + " refused: " + why);
}

// An unknown aid or an unreadable message is refused before the address limiter is asked, so it
// does not count against the address.
std::variant<Answer, AccountService::Admitted> AccountService::admit(std::string_view data, std::string_view aid,
                                                                     const std::string& address) {
    if (!config_.knowsApp(std::string(aid))) {
        refuse(address, "unknown aid");
        return Answer::error();
    }
    auto message = decodeAccountMessage(data);
    if (!message) {
        refuse(address, message.error);
        return Answer::error();
    }
    // Every account request costs a slow hash, so the address limit comes before anything.
    if (!byAddress_.allow(address)) {
        refuse(address, "too many account requests from this address");
        return Answer::error(429);
    }
    return Admitted{std::move(*message.value), address};
}

// nameFree tells signup() that performWithoutHash() has already made the checks. A message that is
// not a signup has to be a LogupdMessage, or std::get throws.
Answer AccountService::perform(const Admitted& request) {
    if (auto* s = std::get_if<SignupMessage>(&request.message)) return signup(*s, request.address, request.nameFree);
    return logupd(std::get<LogupdMessage>(request.message), request.address);
}

Answer AccountService::handle(std::string_view data, std::string_view aid, const std::string& address) {
    auto admitted = admit(data, aid, address);
    if (auto* refused = std::get_if<Answer>(&admitted)) return std::move(*refused);
    return perform(std::get<Admitted>(admitted));
}

// A malformed digest is refused without hashing whether or not the account exists, so the quick
// answer gives nothing away.
bool AccountService::passwordMatches(const std::optional<AccountAuth>& account, const std::string& digest) {
    if (!online::isDigest(digest)) return false;
    if (!account) {
        // The same slow verify as for a real account: the answer's timing tells nothing.
        hasher_.verify(dummyHash_, digest);
        return false;
    }
    return hasher_.verify(account->passwordHash, digest);
}

// True only if this digest was remembered for the account in its present state. After a password
// change stateOf() differs, the lookup misses and the slow verify decides again.
bool AccountService::knownGood(const std::optional<AccountAuth>& account, const std::string& digest) {
    return account && verified_.contains(account->id, stateOf(*account), digest);
}

// The checks go from cheap to dear, with the store last, and no value means that the signup may go
// on. Nothing here may hash, since performWithoutHash() relies on it.
std::optional<Answer> AccountService::signupRefusal(const SignupMessage& m, const std::string& address) {
    if (!config_.knowsApp(m.appId)) {
        refuse(address, "signup for an unknown application");
        return status("error_bad_data");
    }
    if (!isAcceptableNewLogin(m.login)) {
        refuse(address, "signup with an unusable user name");
        return status("error_bad_login");
    }
    if (!online::isDigest(m.passwordDigest)) {
        refuse(address, "signup without a password digest");
        return status("error_bad_password");
    }
    // The answer says the name is taken anyway: no reason to spend a hash on it first.
    if (store_.findAccount(loginKey(m.login))) {
        log_.line("signup from " + address + ": user name taken");
        return status("error_user_exists");
    }
    return std::nullopt;
}

Answer AccountService::signup(const SignupMessage& m, const std::string& address, bool nameFree) {
    // A name taken since it was found free is still caught by createAccount below.
    if (!nameFree) {
        if (auto refused = signupRefusal(m, address)) return std::move(*refused);
    }
    std::string publicName = filterPublicName(m.publicName);
    auto hash = hasher_.hash(m.passwordDigest);
    if (!hash) {
        log_.line("signup from " + address + " failed: password hashing failed");
        return Answer::error(503);
    }
    NewAccount account;
    account.login = m.login;
    // Names are looked up by this key, while login keeps the spelling the player chose.
    account.loginKey = loginKey(m.login);
    account.passwordHash = std::move(*hash);
    account.publicName = std::move(publicName);
    account.email = m.email;
    account.newsletter = m.newsletter;
    account.appId = m.appId;
    account.createdAt = rankings_.now();
    if (store_.createAccount(account) == Store::CreateResult::NameTaken) {
        log_.line("signup from " + address + ": user name taken");
        return status("error_user_exists");
    }
    log_.line("signup from " + address + ": account created");
    return status("ok");
}

// This only looks; login() does the charging once a password has proved wrong. The account's share
// at this address and its share over all addresses must both have a token left.
std::optional<Answer> AccountService::failureLimited(const std::string& key, const std::string& keyAndAddress,
                                                     const std::string& address) {
    // Only failures count, so the owner is never locked out by someone else's guesses from
    // other addresses; the loose per-account limit still stops a guessing crowd.
    if (!failuresByAccountAndAddress_.hasToken(keyAndAddress)) {
        refuse(address, "too many logins failed for this account from this address");
        return Answer::error(429);
    }
    if (!failuresByAccount_.hasToken(key)) {
        refuse(address, "too many logins failed for this account");
        return Answer::error(429);
    }
    return std::nullopt;
}

// account must hold a value. The ban is tested after the password, and its answer is the one for a
// wrong password, so the client cannot tell the two apart; only the log does.
AccountService::Login AccountService::admitted(std::optional<AccountAuth> account, bool remembered, const std::string& digest,
                                               const std::string& address) {
    if (account->banned) {
        verified_.forget(account->id);  // an unban asks for the password's hash again
        log_.line("login from " + address + " for account " + std::to_string(account->id) + " refused: banned");
        return {std::nullopt, status("nouser")};
    }
    if (!remembered) verified_.remember(account->id, stateOf(*account), digest);
    return {std::move(account), {}};
}

AccountService::Login AccountService::login(const std::string& login, const std::string& digest, const std::string& address) {
    const std::string key = loginKey(login);
    const std::string keyAndAddress = key + '\n' + address;
    if (auto limited = failureLimited(key, keyAndAddress, address)) return {std::nullopt, std::move(*limited)};
    // A login that is not acceptable never reaches the store, but goes on as a missing account and
    // so still costs the dummy verify.
    auto account = isAcceptableLogin(login) ? store_.findAccount(key) : std::nullopt;
    const bool remembered = knownGood(account, digest);
    if (!remembered && !passwordMatches(account, digest)) {
        failuresByAccountAndAddress_.charge(keyAndAddress);
        failuresByAccount_.charge(key);
        log_.line("login from " + address + " refused: unknown user or wrong password");
        return {std::nullopt, status("nouser")};
    }
    return admitted(std::move(account), remembered, digest, address);
}

// No value means undecided: the caller has to let login() hash. Otherwise the result is final,
// holding either the account or a refusal.
std::optional<AccountService::Login> AccountService::loginWithoutHash(const std::string& login, const std::string& digest,
                                                                      const std::string& address) {
    const std::string key = loginKey(login);
    if (auto limited = failureLimited(key, key + '\n' + address, address)) return Login{std::nullopt, std::move(*limited)};
    auto account = isAcceptableLogin(login) ? store_.findAccount(key) : std::nullopt;
    // Nothing is charged here: a miss is counted by login() once its hash has told.
    if (!knownGood(account, digest)) return std::nullopt;
    return admitted(std::move(account), true, digest, address);
}

Answer AccountService::logupd(const LogupdMessage& m, const std::string& address) {
    // This is the application named inside the message, apart from the aid beside it that admit()
    // checked. It is tested before the login, so a refusal costs neither a lookup nor a hash.
    if (!config_.knowsApp(m.appId)) {
        refuse(address, "login for an unknown application");
        return Answer::error();
    }
    return record(m, login(m.login, m.passwordDigest, address), address);
}

// When this returns nothing, perform() must get the same request object, because nameFree is noted
// in it. For a report perform() repeats the limits and the lookup, so it does not work with an
// account read earlier.
std::optional<Answer> AccountService::performWithoutHash(Admitted& request) {
    if (const auto* s = std::get_if<SignupMessage>(&request.message)) {
        auto refused = signupRefusal(*s, request.address);
        request.nameFree = !refused;  // a new account's password is always hashed
        return refused;
    }
    const auto* m = std::get_if<LogupdMessage>(&request.message);
    if (!config_.knowsApp(m->appId)) return logupd(*m, request.address);  // refused there before any hash
    auto checked = loginWithoutHash(m->login, m->passwordDigest, request.address);
    if (!checked) return std::nullopt;
    return record(*m, std::move(*checked), request.address);
}

// A failed login passes through here with its refusal, so callers need not look at the result
// first.
Answer AccountService::record(const LogupdMessage& m, Login checked, const std::string& address) {
    if (!checked.account) return std::move(checked.refusal);
    const auto& account = checked.account;
    const std::string expected = online::integrityHash(m.highscore, m.gems, m.gamesPlayed, config_.salt);
    if (!sameDigest(expected, m.hash)) {
        log_.line("login from " + address + " for account " + std::to_string(account->id) +
                  ": totals with a wrong integrity hash were not recorded");
        // The client hears ok although nothing was stored; only the log shows that the hash did
        // not match.
        return status("ok");
    }
    Totals totals;
    totals.highscore = m.highscore;
    totals.gems = m.gems;
    totals.gamesPlayed = m.gamesPlayed;
    totals.playSeconds = m.playSeconds;
    totals.os = platformFromClient(m.os);
    totals.updatedAt = rankings_.now();
    // The store is updated first and what it returns goes to the rankings, so if the update
    // throws, the rankings stay as they were.
    rankings_.record(store_.updateTotals(account->id, totals));
    return status("ok");
}

}  // namespace server
