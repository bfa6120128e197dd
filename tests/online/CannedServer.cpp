#include "CannedServer.h"

#include "protocol/MessagePacking.h"
#include "protocol/ServerMessages.h"

namespace testing_support {

CannedServer::CannedServer() {
    account_.body = online::CryptSimple(R"({"status":"ok"})");
    ranking_.body = rankingReply(0, 0);
    auto handler = [this](const std::string& endpoint, bool account) {
        return [this, endpoint, account](const httplib::Request& req, httplib::Response& res) {
            nlohmann::json message;
            if (auto unpacked = online::tryDecryptSimple(req.get_param_value("data")))
                message = nlohmann::json::parse(*unpacked, nullptr, false);
            if (!message.is_object()) message = nlohmann::json::object();
            message["endpoint"] = endpoint;
            std::lock_guard lock(mutex_);
            received_.push_back(message);
            const Answer& a = account ? account_ : ranking_;
            res.status = a.status;
            res.set_content(a.body, "text/plain");
        };
    };
    server_.Get(std::string(online::ACCOUNT_ENDPOINT), handler("account", true));
    server_.Get(std::string(online::LEADERBOARD_ENDPOINT), handler("lb", false));
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
}

CannedServer::~CannedServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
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
    for (auto& m : received())
        if (m["endpoint"] == endpoint) out.push_back(m);
    return out;
}

std::string rankingReply(int rows, int playerpos, std::vector<std::string> logins, int count) {
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (int i = 1; i <= rows; ++i) {
        const std::string login = static_cast<size_t>(i) <= logins.size() ? logins[static_cast<size_t>(i - 1)] : "p" + std::to_string(i);
        data[std::to_string(i)] = {{"userid", login}, {"usr", "Name " + login}, {"scr", std::to_string(1000 - i)},
                                   {"gem", std::to_string(500 - i)}, {"ply", std::to_string(100 - i)}, {"tme", "3725"},
                                   {"os", i % 3 == 0 ? "ios" : (i % 3 == 1 ? "and" : "win")}, {"country", "PL"}};
    }
    nlohmann::ordered_json reply;
    reply["count"] = count >= 0 ? count : rows + 1;
    reply["playerpos"] = playerpos;
    reply["data"] = data;
    return reply.dump();
}

}  // namespace testing_support
