/*
 * Serves two GET endpoints, account and leaderboard, with answers the test can replace at any
 * time. A request is unpacked, tagged with its endpoint and recorded, and then gets the answer
 * currently set for that endpoint. The handlers run on the server's side while the test sets
 * answers and reads messages, so one mutex guards both the answers and the list. Until a test sets
 * something else, accounts are answered "ok" and rankings are empty.
 */
#include "CannedServer.h"

#include "protocol/MessagePacking.h"
#include "protocol/ServerMessages.h"

namespace testing_support {

CannedServer::CannedServer(const TestCertificate* tls) {
    // The first answers are in place before the server exists, as a request may arrive as soon as
    // it does.
    account_.body = online::CryptSimple(R"({"status":"ok"})");
    ranking_.body = rankingReply(0, 0);
    server_ = std::make_unique<StandInServer>(
        [this](httplib::Server& s) {
            s.Get(std::string(online::ACCOUNT_ENDPOINT),
                  [this](const httplib::Request& req, httplib::Response& res) { answer(req, res, "account", true); });
            s.Get(std::string(online::LEADERBOARD_ENDPOINT),
                  [this](const httplib::Request& req, httplib::Response& res) { answer(req, res, "lb", false); });
        },
        tls);
}

CannedServer::~CannedServer() { server_.reset(); }

void CannedServer::answer(const httplib::Request& req, httplib::Response& res, const std::string& endpoint, bool account) {
    // A message that cannot be unpacked or parsed is recorded as an empty object instead of being
    // lost. The parser is told not to throw, and anything but an object is replaced because a key
    // is added next.
    nlohmann::json message;
    if (auto unpacked = online::tryDecryptSimple(req.get_param_value("data"))) message = nlohmann::json::parse(*unpacked, nullptr, false);
    if (!message.is_object()) message = nlohmann::json::object();
    message["endpoint"] = endpoint;
    // Held to the end: the answer is used by reference, so a setter must wait until it has been
    // copied into the response. Recording comes before the redirect, so redirected requests are
    // listed too.
    std::lock_guard lock(mutex_);
    received_.push_back(message);
    const Answer& a = account ? account_ : ranking_;
    if (!a.redirectTo.empty()) {
        res.set_redirect(a.redirectTo + req.target);
        return;
    }
    res.status = a.status;
    for (const auto& [name, value] : a.headers) res.set_header(name, value);
    // A body sent with its own encoding goes as a type the server library never compresses.
    res.set_content(a.body, a.headers.count("Content-Encoding") ? "application/octet-stream" : "text/plain");
}

void CannedServer::setAccountStatus(const std::string& status) {
    setAccountAnswer({200, online::CryptSimple(nlohmann::json{{"status", status}}.dump())});
}

void CannedServer::setAccountAnswer(Answer a) {
    std::lock_guard lock(mutex_);
    account_ = std::move(a);
}

void CannedServer::setRankingAnswer(Answer a) {
    std::lock_guard lock(mutex_);
    ranking_ = std::move(a);
}

std::vector<nlohmann::json> CannedServer::received() {
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<nlohmann::json> CannedServer::received(const std::string& endpoint) {
    std::vector<nlohmann::json> out;
    // Works on the copy that received() made under the lock. Taking the lock here as well would
    // deadlock, since the mutex is not recursive.
    for (auto& m : received())
        if (m["endpoint"] == endpoint) out.push_back(m);
    return out;
}

std::string rankingReply(int rows, int playerpos, std::vector<std::string> logins, int count) {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    // Values fall with the place: row 1 has 999 points, 499 gems and 99 games. Rows beyond the
    // given logins are named by their number.
    for (int i = 1; i <= rows; ++i) {
        const std::string login = static_cast<size_t>(i) <= logins.size() ? logins[static_cast<size_t>(i - 1)] : "p" + std::to_string(i);
        data[std::to_string(i)] = {{"userid", login},
                                   {"usr", "Name " + login},
                                   {"scr", std::to_string(1000 - i)},
                                   {"gem", std::to_string(500 - i)},
                                   {"ply", std::to_string(100 - i)},
                                   {"tme", "3725"},
                                   {"os", i % 3 == 0 ? "ios" : (i % 3 == 1 ? "and" : "win")},
                                   {"country", "PL"}};
    }
    nlohmann::ordered_json reply;
    reply["count"] = count >= 0 ? count : rows + 1;
    reply["playerpos"] = playerpos;
    reply["data"] = data;
    return reply.dump();
}

}  // namespace testing_support
