// libFuzzer target for a whole request: the bytes become a request (a raw target, or the
// packed "data" of one of the endpoints), which runs through the router, the services and a
// real SQLite store. Invariants: a refused request stores nothing, no request fails inside
// (500), replies have their endpoint's shape, and no log line carries a control character.
#include "engine/Http.h"
#include "protocol/Crypt.h"
#include "protocol/MessagePacking.h"
#include "server/GameServer.h"
#include "server/HttpRouter.h"
#include "server/HttpTarget.h"

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr const char* SALT = "FuzzSaltFuzzSaltFuzzSalt";
constexpr const char* APP = "com.vantro.wheel";

struct World {
    std::string folder;
    std::unique_ptr<server::Store> store;
    server::ServerConfig config;
    server::ServerLog log;
    std::unique_ptr<server::GameServer> game;
    sqlite3* db = nullptr;

    World() {
        folder = (std::filesystem::temp_directory_path() / ("vantro-fuzz-" + std::to_string(getpid()))).string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store = server::openStore("sqlite:" + folder + "/accounts.db", "public", 2);
        config.port = 0;
        config.salt = SALT;
        config.passwordLimits = server::PasswordHasher::Limits::fastForTests();
        config.loginsPerMinutePerAddress = config.loginBurstPerAddress = 1e12;
        config.loginsPerMinutePerAccount = config.loginBurstPerAccount = 1e12;
        config.accountFailuresPerHour = config.accountFailureBurst = 1e12;
        config.feedIntervalSeconds = 3600;
        log.setSink([](std::string_view line) {
            for (char c : line) {
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) __builtin_trap();
            }
        });
        game = std::make_unique<server::GameServer>(*store, config, log);
        sqlite3_open_v2((folder + "/accounts.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    ~World() {
        sqlite3_close(db);
        game.reset();
        store.reset();
        std::filesystem::remove_all(folder);
    }

    // Everything a request could have written.
    std::string fingerprint() {
        std::string out;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT count(*), total(highscore), total(gems), total(games_played), total(play_seconds), "
                           "coalesce(max(rev), 0), group_concat(login_key || password_hash || public_name || email) "
                           "FROM accounts",
                           -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < 7; ++i) {
                const auto* t = sqlite3_column_text(s, i);
                out += t ? reinterpret_cast<const char*>(t) : "-";
                out += '|';
            }
        }
        sqlite3_finalize(s);
        return out;
    }
};

std::string* worldFolder = nullptr;

World& world() {
    // Never destroyed (libFuzzer may exit from any thread); only its folder is removed at exit.
    static World* w = [] {
        auto* made = new World();
        worldFolder = new std::string(made->folder);
        std::atexit([] { std::filesystem::remove_all(*worldFolder); });
        return made;
    }();
    return *w;
}

std::string packedQuery(std::string_view json) { return "data=" + engine::Http::formEncode(online::CryptSimple(json)) + "&aid=" + APP; }

bool accountAccepted(const server::Answer& a) {
    if (a.status != 200 || a.body == "error") return false;
    auto text = online::tryDecryptSimple(a.body);
    if (!text) __builtin_trap();  // the account endpoint packs every status it sends
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("status") || !j["status"].is_string()) __builtin_trap();
    return j["status"] == "ok";
}

}  // namespace

// With VANTRO_FUZZ_SEEDS=DIR, writes the requests a game sends there first (the fuzzer
// cannot guess a password digest that matches, nor an integrity hash made with the salt).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* dir = std::getenv("VANTRO_FUZZ_SEEDS");
    if (!dir) return 0;
    std::filesystem::create_directories(dir);
    const std::string digest = online::GetSha256HashOnly("secret1");
    const std::string seeds[] = {
        std::string("\x01") + R"({"op":"signup","nuid":"ann","npwd":")" + digest +
            R"(","npub":"Annie","nema":"a@b.c","nnws":"1","naid":"com.vantro.wheel"})",
        std::string("\x01") + R"({"op":"logupd","uid":"ann","pwd":")" + digest +
            R"(","scr":120,"gem":56,"ply":31,"tme":300,"os":"Android","aid":"com.vantro.wheel","hsh":")" +
            online::integrityHash(120, 56, 31, SALT) + "\"}",
        std::string("\x02") + R"({"aid":"com.vantro.wheel","lbt":"scores","lmt":20,"os":"all","for":"all","ref":120})",
        std::string("\x03") + "appid=com.vantro.wheel&appver=1.9.0.1&unique=1",
        std::string("\x00") + "/mobile/vantro/",
    };
    int i = 0;
    for (const auto& seed : seeds) {
        FILE* f = std::fopen((std::string(dir) + "/seed-" + std::to_string(i++)).c_str(), "wb");
        if (!f) continue;
        std::fwrite(seed.data(), 1, seed.size(), f);
        std::fclose(f);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size) {
    if (size == 0) return 0;
    World& w = world();
    const std::string rest(reinterpret_cast<const char*>(bytes) + 1, size - 1);
    std::string target, body, method = "GET";
    enum { Raw, Account, Ranking, Version, ReplayUpload, ReplayDownload } kind = static_cast<decltype(kind)>(bytes[0] % 6);
    switch (kind) {
        case Raw: target = rest; break;
        case ReplayUpload: {
            // The claim up to the first newline, the replay's bytes after it.
            const size_t cut = std::min(rest.find('\n'), rest.size());
            target = "/activate/mobile_replay.php?" + packedQuery(rest.substr(0, cut));
            body = rest.substr(std::min(cut + 1, rest.size()));
            method = "POST";
            break;
        }
        case ReplayDownload: target = "/activate/replay.php?" + packedQuery(rest); break;
        case Account: target = "/activate/mobile_account.php?" + packedQuery(rest); break;
        case Ranking: target = "/activate/lb.php?" + packedQuery(rest); break;
        case Version: target = "/versioncheck/mobile.php?" + rest; break;
    }
    const std::string address = "127.0.0.1";
    const std::string before = w.fingerprint();
    const server::Answer a = w.game->router().answer(server::HttpRequest{method, target, address, nullptr, body});
    if (a.status == 500) __builtin_trap();  // nothing a client sends may fail inside
    const bool isAccount = server::HttpTarget(target).path() == "/activate/mobile_account.php";
    // A replay of the stored best from a real login is kept, proven or not.
    const bool keptReplay = kind == ReplayUpload && a.status == 200 && online::DecryptSimple(a.body).find("unverifiable") != std::string::npos;
    const bool accepted = (isAccount && accountAccepted(a)) || keptReplay;
    if (!accepted && w.fingerprint() != before) __builtin_trap();  // a refused request stored something
    if (kind == Ranking && a.body != "error") {
        auto j = nlohmann::json::parse(a.body, nullptr, false);
        if (!j.is_object() || !j.contains("count") || !j.contains("playerpos") || !j.contains("data")) __builtin_trap();
    }
    return 0;
}
