// A stand-in for the game server that answers whatever the test sets, on a free port of
// 127.0.0.1, and keeps every message it was sent (unpacked) for the test to read.
#pragma once
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class CannedServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
    };

    CannedServer();
    ~CannedServer();

    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    /// The account endpoint answers `status` packed, as the real server does.
    void setAccountStatus(const std::string& status);
    void setAccountAnswer(Answer a);
    void setRankingAnswer(Answer a);

    /// The messages received so far, in order; each with "endpoint" added.
    std::vector<nlohmann::json> received();
    std::vector<nlohmann::json> received(const std::string& endpoint);

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    Answer account_, ranking_;
    std::vector<nlohmann::json> received_;
    int port_ = 0;
};

/// A ranking reply with `rows` rows named "p1", "p2", ... (the given logins first) and the
/// "count" the real server would send, unless `count` is given.
std::string rankingReply(int rows, int playerpos, std::vector<std::string> logins = {}, int count = -1);

}  // namespace testing_support
