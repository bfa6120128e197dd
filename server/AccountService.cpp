#include "server/AccountService.h"

#include "protocol/Crypt.h"
#include "protocol/MessagePacking.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace server {
namespace {

bool sameDigest(const std::string& a, const std::string& b) {
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

AccountService::AccountService(Store& store, RankingService& rankings, const ServerConfig& config, ServerLog& log)
    : store_(store),
      rankings_(rankings),
      config_(config),
      log_(log),
      hasher_(config.passwordLimits, config.concurrentHashes),
      byAddress_(config.loginsPerMinutePerAddress, config.loginBurstPerAddress),
      byAccount_(config.loginsPerMinutePerAccount, config.loginBurstPerAccount) {}

Answer AccountService::status(const char* word) const {
    nlohmann::ordered_json reply;
    reply["status"] = word;
    return Answer{200, online::CryptSimple(reply.dump()), "text/plain; charset=utf-8"};
}

void AccountService::refuse(const std::string& address, const std::string& why) {
    log_.line("account request from " + address + " refused: " + why);
}

Answer AccountService::handle(std::string_view data, std::string_view aid, const std::string& address) {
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
    if (auto* s = std::get_if<SignupMessage>(&*message.value)) return signup(*s, address);
    return logupd(std::get<LogupdMessage>(*message.value), address);
}

Answer AccountService::signup(const SignupMessage& m, const std::string& address) {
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
    std::string publicName = filterPublicName(m.publicName);
    auto hash = hasher_.hash(m.passwordDigest);
    if (!hash) {
        log_.line("signup from " + address + " failed: password hashing failed");
        return Answer::error(503);
    }
    NewAccount account;
    account.login = m.login;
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

Answer AccountService::logupd(const LogupdMessage& m, const std::string& address) {
    if (!config_.knowsApp(m.appId)) {
        refuse(address, "login for an unknown application");
        return Answer::error();
    }
    const std::string key = loginKey(m.login);
    if (!byAccount_.allow(key)) {
        refuse(address, "too many logins for one account");
        return Answer::error(429);
    }
    auto account = isAcceptableLogin(m.login) ? store_.findAccount(key) : std::nullopt;
    if (!account || !online::isDigest(m.passwordDigest) || !hasher_.verify(account->passwordHash, m.passwordDigest)) {
        log_.line("login from " + address + " refused: unknown user or wrong password");
        return status("nouser");
    }
    if (account->banned) {
        log_.line("login from " + address + " for account " + std::to_string(account->id) + " refused: banned");
        return status("nouser");
    }
    const std::string expected = online::integrityHash(m.highscore, m.gems, m.gamesPlayed, config_.salt);
    if (!sameDigest(expected, m.hash)) {
        log_.line("login from " + address + " for account " + std::to_string(account->id) +
                  ": totals with a wrong integrity hash were not recorded");
        return status("ok");
    }
    Totals totals;
    totals.highscore = m.highscore;
    totals.gems = m.gems;
    totals.gamesPlayed = m.gamesPlayed;
    totals.playSeconds = m.playSeconds;
    totals.os = platformFromClient(m.os);
    totals.updatedAt = rankings_.now();
    rankings_.record(store_.updateTotals(account->id, totals));
    return status("ok");
}

}  // namespace server
