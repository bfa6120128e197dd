#include "server/GameServer.h"

#include "protocol/ServerMessages.h"
#include "server/Pages.h"
#include "server/RequestDecoder.h"
#include "server/WebGame.h"

#include <httplib.h>

#include <chrono>

namespace server {
namespace {

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void send(httplib::Response& res, const Answer& a) {
    res.status = a.status;
    res.set_content(a.body, a.contentType.c_str());
    // A client over its limit loses its kept-alive connection, and with it the worker
    // thread it held: a flood then pays for a new connection per request.
    if (a.status == 429) res.set_header("Connection", "close");
}

const char* HTML = "text/html; charset=utf-8";

}  // namespace

bool ServerConfig::knowsApp(const std::string& id) const {
    for (const auto& known : applicationIds()) {
        if (known == id) return true;
    }
    return false;
}

std::string ServerConfig::newestVersion(const std::string& appId) const {
    auto it = newestVersions.find(appId);
    return it == newestVersions.end() ? DEFAULT_NEWEST_VERSION : it->second;
}

GameServer::GameServer(Store& store, const ServerConfig& config, ServerLog& log, RankingService::Clock clock)
    : store_(store),
      config_(config),
      log_(log),
      rankings_(store, clock ? std::move(clock) : RankingService::Clock(unixNow)),
      accounts_(store, rankings_, config, log),
      webGame_(config.webDir) {
    const size_t loaded = rankings_.catchUp();
    log_.line("rankings: " + std::to_string(loaded) + " accounts read from the " + store.kind() + " store");
    if (!config.tlsCert.empty()) {
        http_ = std::make_unique<httplib::SSLServer>(config.tlsCert.c_str(), config.tlsKey.c_str());
        if (!http_->is_valid()) throw StoreError("TLS certificate or key could not be read");
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    const int threads = std::max(4, config.threads);
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_->set_tcp_nodelay(true);
    // The library's default shares the port (SO_REUSEPORT): a second server started on a busy
    // port would quietly take half its connections. Reusing an address in TIME_WAIT is enough.
    http_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http_->set_keep_alive_max_count(100000);
    http_->set_keep_alive_timeout(5);
    http_->set_read_timeout(10);
    http_->set_write_timeout(10);
    http_->set_payload_max_length(16 * 1024);
    routes();
}

GameServer::~GameServer() {
    stop();
    if (feed_.joinable()) feed_.join();
}

void GameServer::routes() {
    auto& s = *http_;
    s.Get(std::string(online::ACCOUNT_ENDPOINT), [this](const httplib::Request& req, httplib::Response& res) {
        send(res, accounts_.handle(req.get_param_value("data"), req.get_param_value("aid"), req.remote_addr));
    });
    s.Get(std::string(online::LEADERBOARD_ENDPOINT), [this](const httplib::Request& req, httplib::Response& res) {
        send(res, rankingAnswer(req.get_param_value("data"), req.get_param_value("aid"), req.remote_addr));
    });
    s.Get(std::string(online::VERSION_ENDPOINT), [this](const httplib::Request& req, httplib::Response& res) {
        const Answer a = versionAnswer(req.get_param_value("appid"), req.get_param_value("appver"));
        if (a.body == "error") log_.line("version query from " + req.remote_addr + " refused");
        send(res, a);
    });
    auto home = [this](const httplib::Request&, httplib::Response& res) {
        HomePageRankings r;
        r.scores = rankings_.top(Ranking::Scores, OsFilter::All, Period::All, 20);
        r.richest = rankings_.top(Ranking::Richest, OsFilter::All, Period::All, 20);
        r.players = rankings_.top(Ranking::Players, OsFilter::All, Period::All, 20);
        res.set_content(homePage(r, webGame_.available()), HTML);
    };
    s.Get(std::string(online::HOME_PAGE_PATH), home);
    s.Get("/mobile/vantro", [](const httplib::Request&, httplib::Response& res) { res.set_redirect(std::string(online::HOME_PAGE_PATH)); });
    s.Get(std::string(online::PRIVACY_PAGE_PATH),
          [](const httplib::Request&, httplib::Response& res) { res.set_content(privacyPage(), HTML); });
    s.Get(R"(/play(/.*)?)", [this](const httplib::Request& req, httplib::Response& res) {
        WebAnswer a = webGame_.answer(req.path, req.get_header_value("Accept-Encoding"), req.get_header_value("If-None-Match"));
        res.status = a.status;
        for (auto& [name, value] : a.headers) res.set_header(name, value);
        if (a.body) {
            // A provider with a known length: the library sends it as it is, neither copied
            // nor compressed a second time.
            auto body = a.body;
            res.set_content_provider(body->size(), a.contentType,
                                     [body](size_t offset, size_t length, httplib::DataSink& sink) {
                                         return sink.write(body->data() + offset, length);
                                     });
        }
    });
    // The API answers pages of the configured origins (a copy of the web game served elsewhere).
    if (!config_.corsOrigins.empty()) {
        s.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            if (auto origin = allowedOrigin(config_.corsOrigins, req.get_header_value("Origin"))) {
                res.set_header("Access-Control-Allow-Origin", *origin);
                res.set_header("Vary", "Origin");
            }
        });
    }
    s.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        const bool ok = store_.ping();
        res.status = ok ? 200 : 503;
        res.set_content(ok ? "ok" : "store unavailable", "text/plain");
    });
    s.set_exception_handler([this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown failure";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {}
        log_.line("request " + req.path + " from " + req.remote_addr + " failed: " + what);
        send(res, Answer::error(500));
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) res.set_content(res.status == 404 ? "not found" : "error", "text/plain");
    });
    if (config_.accessLog) {
        // The query is left out: it carries the packed messages with password digests.
        s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
            log_.access("access " + req.remote_addr + " " + req.method + " " + req.path + " " + std::to_string(res.status) + " " +
                        std::to_string(res.body.size()));
        });
    }
}

Answer GameServer::rankingAnswer(std::string_view data, std::string_view aid, const std::string& address) {
    if (!config_.knowsApp(std::string(aid))) {
        log_.line("ranking query from " + address + " refused: unknown aid");
        return Answer::error();
    }
    auto query = decodeRankingQuery(data);
    if (!query) {
        log_.line("ranking query from " + address + " refused: " + query.error);
        return Answer::error();
    }
    if (query.value->appId != aid) {
        log_.line("ranking query from " + address + " refused: \"aid\" differs from the query's");
        return Answer::error();
    }
    return Answer::json(rankings_.reply(*query.value));
}

Answer GameServer::versionAnswer(const std::string& appId, const std::string& appVersion) const {
    if (!config_.knowsApp(appId)) return Answer::error();
    auto asked = parseVersion(appVersion);
    const std::string newestText = config_.newestVersion(appId);
    auto newest = parseVersion(newestText);
    if (!asked || !newest) return Answer::error();
    nlohmann::ordered_json reply;
    reply["newest_version"] = newestText;
    reply["update_available"] = compareVersions(*asked, *newest) < 0;
    return Answer::json(reply.dump());
}

int GameServer::bind() {
    if (config_.port == 0) return http_->bind_to_any_port(config_.host);
    return http_->bind_to_port(config_.host, config_.port) ? config_.port : -1;
}

bool GameServer::run() {
    {
        std::lock_guard lock(feedMutex_);
        if (stopping_) return true;
    }
    feed_ = std::thread([this] { feedLoop(); });
    const bool ok = http_->listen_after_bind();
    stop();
    if (feed_.joinable()) feed_.join();
    log_.flush();
    return ok;
}

bool GameServer::isRunning() const { return http_->is_running(); }

void GameServer::stop() {
    {
        std::lock_guard lock(feedMutex_);
        stopping_ = true;
    }
    feedWake_.notify_all();
    if (http_) http_->stop();
}

void GameServer::feedLoop() {
    const auto interval = std::chrono::duration<double>(config_.feedIntervalSeconds);
    std::unique_lock lock(feedMutex_);
    while (!feedWake_.wait_for(lock, interval, [this] { return stopping_; })) {
        lock.unlock();
        log_.flush();
        try {
            rankings_.catchUp();
        } catch (const std::exception& e) {
            log_.line(std::string("rankings: reading updates failed: ") + e.what());
        }
        lock.lock();
    }
}

}  // namespace server
