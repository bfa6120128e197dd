// Building the game's requests to its server and accepting the server's replies.
#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace online {

inline constexpr std::string_view ACCOUNT_ENDPOINT = "/activate/mobile_account.php";
inline constexpr std::string_view LEADERBOARD_ENDPOINT = "/activate/lb.php";
inline constexpr std::string_view VERSION_ENDPOINT = "/versioncheck/mobile.php";
/// POST: the packed "replay" message in the query, the replay's bytes as the body.
inline constexpr std::string_view REPLAY_UPLOAD_ENDPOINT = "/activate/mobile_replay.php";
/// GET: the replay behind a proven high score ("data" packed {"aid", "uid"}).
inline constexpr std::string_view REPLAY_DOWNLOAD_ENDPOINT = "/activate/replay.php";
inline constexpr std::string_view HOME_PAGE_PATH = "/mobile/vantro/";
inline constexpr std::string_view PRIVACY_PAGE_PATH = "/mobile/privacy-vantro.html";

// The most a reply may hold (after decoding); a longer one is cut off and counts as failed.
// Account and version replies are one short object, with room for a proxy's error page; a
// ranking is at most 20 rows of short texts, a few hundred bytes each.
inline constexpr size_t ACCOUNT_REPLY_LIMIT = 16 * 1024;      // bytes
inline constexpr size_t LEADERBOARD_REPLY_LIMIT = 64 * 1024;  // bytes
inline constexpr size_t VERSION_REPLY_LIMIT = 16 * 1024;      // bytes
inline constexpr size_t REPLAY_REPLY_LIMIT = 512 * 1024;      // bytes: a replay's Base64 and a little

/// "https://host" for a bare host; a host given with its scheme (a local
/// "http://127.0.0.1:8765") is kept. No trailing slash.
std::string serverBaseUrl(std::string_view host);

/// The URL of a packed request: base + endpoint + "?data=" + form-encoded packed message +
/// "&aid=" + the application identifier (inserted as it is).
std::string buildRequestUrl(std::string_view host, std::string_view endpoint, const nlohmann::ordered_json& message,
                            std::string_view appId);

/// The version query: appid, appver and unique, each form-encoded, nothing packed.
std::string buildVersionCheckUrl(std::string_view host, std::string_view appId, std::string_view appVersion, std::string_view unique);

enum class ReplyPacking { Packed, Plain };

struct ServerReply {
    enum class Kind {
        None,     // transport error, "error", empty, or text that does not unpack
        NotJson,  // text that does not start with "{" or does not parse as an object
        Json,
    };
    Kind kind = Kind::None;
    std::string text;             // the (unpacked) reply text
    nlohmann::ordered_json json;  // the object when kind is Json

    bool hasReply() const { return kind != Kind::None; }
    bool isJson() const { return kind == Kind::Json; }
};

/// Accepts a reply: `transportError` is the HTTP facility's error text ("" on success).
ServerReply acceptReply(std::string_view transportError, std::string_view body, ReplyPacking packing);

}  // namespace online
