// A GameServer on a free port of 127.0.0.1 with a clock the test sets, fast password
// hashing, a known salt and the log captured; plus the requests the game sends.
#pragma once
#include "TestStores.h"
#include "server/GameServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

inline constexpr const char* TEST_SALT = "T3stSaltT3stSaltT3stSaltT3stSalt";
inline constexpr const char* TEST_APP = "com.vantro.wheel";

struct Reply {
    int status = 0;  // 0: no answer
    std::string body;
};

class ServerHarness {
public:
    explicit ServerHarness(server::Store& store, server::ServerConfig config = defaultConfig());
    ~ServerHarness();

    static server::ServerConfig defaultConfig();

    int port() const { return port_; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    Reply get(const std::string& pathAndQuery);
    /// The same from another loopback address (127.x.y.z).
    Reply getFrom(const std::string& from, const std::string& pathAndQuery);

    /// The account endpoint with a packed message; the unpacked "status", or "" for no reply.
    std::string accountStatus(const nlohmann::ordered_json& message);
    Reply account(const nlohmann::ordered_json& message, const std::string& aid = TEST_APP);
    /// The unpacked "status" of a reply of the account endpoint, or "" for no reply.
    static std::string statusOf(const Reply& reply);
    /// A whole answer as a RawClient received it (a closed connection's); no status when cut.
    static Reply parseReply(const std::string& raw);
    std::string signup(const std::string& login, const std::string& password, const std::string& publicName = "",
                       const std::string& os = "");
    std::string logupd(const std::string& login, const std::string& password, long long scr, long long gem, long long ply,
                       long long tme = 0, const std::string& os = "Android", const std::string& salt = TEST_SALT);
    /// The ranking reply as JSON (null when the reply is not JSON).
    nlohmann::json ranking(const std::string& lbt, const std::string& os, const std::string& period, long long ref, int lmt = 20);
    Reply rankingRaw(const std::string& packedOrRaw, const std::string& aid = TEST_APP, bool pack = true);

    void setNow(std::int64_t unixSeconds) { now_ = unixSeconds; }
    std::vector<std::string> logLines();
    bool logContains(const std::string& text);
    /// Access lines are written after the answer went out: wait a little for them.
    bool waitForLog(const std::string& text);
    server::GameServer& game() { return *game_; }

private:
    server::ServerConfig config_;
    server::ServerLog log_;
    std::mutex logMutex_;
    std::vector<std::string> lines_;
    std::atomic<std::int64_t> now_{1798761600};  // 2027-01-01T00:00:00Z, a Friday
    std::unique_ptr<server::GameServer> game_;
    std::thread thread_;
    int port_ = 0;
};

/// The path and query of the account endpoint carrying `message`.
std::string accountTarget(const nlohmann::ordered_json& message, const std::string& aid = TEST_APP);
/// The same of the ranking endpoint (`packed`: the text as the game packs it, else sent as it is).
std::string rankingTarget(const std::string& text, const std::string& aid = TEST_APP, bool packed = true);
/// The same of the replay download for `login`.
std::string replayDownloadTarget(const std::string& login);
nlohmann::ordered_json signupMessage(const std::string& login, const std::string& password);
nlohmann::ordered_json logupdMessage(const std::string& login, const std::string& password, long long scr, long long gem, long long ply,
                                     long long tme, const std::string& os, const std::string& salt);
nlohmann::ordered_json rankingMessage(const std::string& lbt, const std::string& os, const std::string& period, long long ref, int lmt);

}  // namespace testing_support
