// A stand-in for the game server that answers whatever the test sets, on a free port of
// 127.0.0.1 (plain or HTTPS), and keeps every message it was sent (unpacked) for the test to
// read.
#pragma once
#include "harness/StandInServer.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testing_support {

class CannedServer {
public:
    struct Answer {
        int status = 200;
        std::string body;
        std::map<std::string, std::string> headers = {};  // a "Content-Encoding" sends the body as it is
        std::string redirectTo = {};                      // a base URL: answered 302 to it with the same path and query
    };

    explicit CannedServer(const TestCertificate* tls = nullptr);
    ~CannedServer();

    std::string baseUrl() const { return server_->baseUrl(); }
    /// The account endpoint answers `status` packed, as the real server does.
    void setAccountStatus(const std::string& status);
    void setAccountAnswer(Answer a);
    void setRankingAnswer(Answer a);

    /// The messages received so far, in order; each with "endpoint" added.
    std::vector<nlohmann::json> received();
    std::vector<nlohmann::json> received(const std::string& endpoint);

private:
    void answer(const httplib::Request& req, httplib::Response& res, const std::string& endpoint, bool account);

    std::mutex mutex_;
    Answer account_, ranking_;
    std::vector<nlohmann::json> received_;
    std::unique_ptr<StandInServer> server_;  // last: it stops before what its handlers use goes
};

/// A ranking reply with `rows` rows named "p1", "p2", ... (the given logins first) and the
/// "count" the real server would send, unless `count` is given.
std::string rankingReply(int rows, int playerpos, std::vector<std::string> logins = {}, int count = -1);

}  // namespace testing_support
