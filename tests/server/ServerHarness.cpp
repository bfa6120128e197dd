/*
 * Runs a GameServer on its own thread and talks to it over real HTTP on the loopback address. The
 * free functions build a JSON message and turn it into a path and query; the harness methods send
 * that with get() and unpack the Reply for the test. Two things are shared between the threads:
 * the captured log lines, guarded by logMutex_, and the atomic clock now_. The store is only
 * borrowed, so it must outlive the harness.
 */
#include "ServerHarness.h"

#include "RawClient.h"

#include "engine/Http.h"
#include "protocol/Crypt.h"
#include "protocol/MessagePacking.h"
#include "protocol/ServerMessages.h"

#include <chrono>

namespace testing_support {

using nlohmann::ordered_json;

server::ServerConfig ServerHarness::defaultConfig() {
    server::ServerConfig c;
    // Port 0 lets the system choose, so harnesses can run side by side; bind() returns the port
    // actually taken.
    c.port = 0;
    c.salt = TEST_SALT;
    c.passwordLimits = server::PasswordHasher::Limits::fastForTests();
    c.threads = 16;
    c.feedIntervalSeconds = 0.05;
    c.newestVersions[TEST_APP] = "1.9.1.0";
    return c;
}

ServerHarness::ServerHarness(server::Store& store, server::ServerConfig config) : config_(std::move(config)) {
    // Set before the server is built, so lines logged while it is constructed or binds are
    // captured too.
    log_.setSink([this](std::string_view line) {
        std::lock_guard lock(logMutex_);
        lines_.emplace_back(line);
    });
    // The clock reads now_ at each call, so setNow() takes effect on a server already running.
    game_ = std::make_unique<server::GameServer>(store, config_, log_, [this] { return now_.load(); });
    port_ = game_->bind();
    // port_ is set before this thread starts. The constructor then polls isRunning(), so a test's
    // first request does not overtake the start.
    thread_ = std::thread([this] { game_->run(); });
    while (!game_->isRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ServerHarness::~ServerHarness() {
    // join() waits for run() to return, so stop() must come first. Members are then destroyed in
    // reverse order: game_ goes before the clock, lines and log it uses.
    game_->stop();
    thread_.join();
}

Reply ServerHarness::get(const std::string& pathAndQuery) {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10);
    auto res = client.Get(pathAndQuery.c_str());
    // A failed connection or a timeout gives status 0, which no HTTP answer has.
    if (!res) return {};
    return {res->status, res->body};
}

Reply ServerHarness::getFrom(const std::string& from, const std::string& pathAndQuery) {
    RawClient client(port_, from);
    // Asking the server to close marks the end of the answer for receive().
    client.send(getRequest(pathAndQuery, "Connection: close\r\n"));
    return parseReply(client.receive(std::chrono::seconds(10)));
}

Reply ServerHarness::parseReply(const std::string& raw) {
    const auto headEnd = raw.find("\r\n\r\n");
    if (raw.rfind("HTTP/1.1 ", 0) != 0 || headEnd == std::string::npos) return {};
    // "HTTP/1.1 " is nine characters long, so "HTTP/1.1 503 ..." yields 503; the body starts after
    // the four characters of the blank line.
    return {std::stoi(raw.substr(9, 3)), raw.substr(headEnd + 4)};
}

std::string accountTarget(const ordered_json& message, const std::string& aid) {
    // Only the packed message is form-encoded; aid is appended as it is and must already suit a
    // query.
    return "/activate/mobile_account.php?data=" + engine::Http::formEncode(online::CryptSimple(message.dump())) + "&aid=" + aid;
}

std::string rankingTarget(const std::string& text, const std::string& aid, bool packed) {
    return std::string(online::LEADERBOARD_ENDPOINT) + "?data=" + engine::Http::formEncode(packed ? online::CryptSimple(text) : text) +
           "&aid=" + aid;
}

std::string replayDownloadTarget(const std::string& login) {
    ordered_json m;
    m["aid"] = TEST_APP;
    m["uid"] = login;
    return std::string(online::REPLAY_DOWNLOAD_ENDPOINT) + "?data=" + engine::Http::formEncode(online::CryptSimple(m.dump())) + "&aid=" + TEST_APP;
}

Reply ServerHarness::account(const ordered_json& message, const std::string& aid) { return get(accountTarget(message, aid)); }

std::string ServerHarness::accountStatus(const ordered_json& message) { return statusOf(account(message)); }

// Each stage that fails has its own result, so a failed comparison shows how far the reply got.
std::string ServerHarness::statusOf(const Reply& r) {
    if (r.status != 200 || r.body == "error") return "";
    auto text = online::tryDecryptSimple(r.body);
    if (!text) return "<not packed>";
    // With exceptions off, bad JSON gives a discarded value; is_object() is false for it, and it
    // ends as "<no status>".
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("status")) return "<no status>";
    return j["status"].get<std::string>();
}

ordered_json signupMessage(const std::string& login, const std::string& password) {
    ordered_json m;
    m["op"] = "signup";
    m["nuid"] = login;
    m["npwd"] = online::GetSha256HashOnly(password);
    m["npub"] = "";
    m["nema"] = "";
    m["nnws"] = "0";
    m["naid"] = TEST_APP;
    return m;
}

std::string ServerHarness::signup(const std::string& login, const std::string& password, const std::string& publicName,
                                  const std::string&) {
    ordered_json m = signupMessage(login, password);
    // Replaces the empty value in place, so the order of the fields stays the same.
    m["npub"] = publicName;
    return accountStatus(m);
}

ordered_json logupdMessage(const std::string& login, const std::string& password, long long scr, long long gem, long long ply,
                           long long tme, const std::string& os, const std::string& salt) {
    ordered_json m;
    m["op"] = "logupd";
    m["uid"] = login;
    m["pwd"] = online::GetSha256HashOnly(password);
    m["scr"] = scr;
    m["gem"] = gem;
    m["ply"] = ply;
    m["tme"] = tme;
    m["os"] = os;
    m["aid"] = TEST_APP;
    // The hash covers scr, gem, ply and the salt, but not tme or os: changing tme alone leaves hsh
    // as it was. Passing another salt gives a message whose hash was made with the wrong one.
    m["hsh"] = online::integrityHash(scr, gem, ply, salt);
    return m;
}

std::string ServerHarness::logupd(const std::string& login, const std::string& password, long long scr, long long gem, long long ply,
                                  long long tme, const std::string& os, const std::string& salt) {
    return accountStatus(logupdMessage(login, password, scr, gem, ply, tme, os, salt));
}

ordered_json rankingMessage(const std::string& lbt, const std::string& os, const std::string& period, long long ref, int lmt) {
    ordered_json m;
    m["aid"] = TEST_APP;
    m["lbt"] = lbt;
    m["lmt"] = lmt;
    m["os"] = os;
    m["for"] = period;
    m["ref"] = ref;
    return m;
}

Reply ServerHarness::rankingRaw(const std::string& text, const std::string& aid, bool pack) { return get(rankingTarget(text, aid, pack)); }

nlohmann::json ServerHarness::ranking(const std::string& lbt, const std::string& os, const std::string& period, long long ref, int lmt) {
    const Reply r = rankingRaw(rankingMessage(lbt, os, period, ref, lmt).dump());
    auto j = nlohmann::json::parse(r.body, nullptr, false);
    // Indexing a discarded value throws, while null["count"] merely compares unequal and fails the
    // one expectation.
    return j.is_discarded() ? nlohmann::json() : j;
}

std::vector<std::string> ServerHarness::logLines() {
    std::lock_guard lock(logMutex_);
    // Returns a copy made under the lock, so callers can search it while the server goes on
    // logging.
    return lines_;
}

bool ServerHarness::logContains(const std::string& text) {
    for (const auto& l : logLines()) {
        if (l.find(text) != std::string::npos) return true;
    }
    return false;
}

bool ServerHarness::waitForLog(const std::string& text) {
    // 200 tries 5 ms apart: gives up after about a second.
    for (int i = 0; i < 200; ++i) {
        if (logContains(text)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace testing_support
