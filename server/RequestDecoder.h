// Turns the query values of the game's requests into checked messages. Everything here is
// outside input: sizes, packing, UTF-8, JSON shape, member types and value ranges are all
// checked, and a refusal names its reason for the log (never the values themselves).
#pragma once
#include "server/Rankings.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace server {

inline constexpr size_t MAX_DATA_LENGTH = 4096;        // packed "data" characters
inline constexpr std::int64_t MAX_TOTAL = 2000000000;  // any reported total
inline constexpr size_t MAX_LOGIN_LENGTH = 32;         // characters
inline constexpr size_t MAX_PUBLIC_NAME_LENGTH = 32;   // characters
inline constexpr size_t MAX_EMAIL_LENGTH = 254;
inline constexpr int MAX_RANKING_ROWS = 100;

template <class T>
struct Decoded {
    std::optional<T> value;
    std::string error;  // why it was refused, for the log
    explicit operator bool() const { return value.has_value(); }
    static Decoded fail(std::string why) { return Decoded{std::nullopt, std::move(why)}; }
};

struct SignupMessage {
    std::string login, passwordDigest, publicName, email, appId;
    bool newsletter = false;
};

struct LogupdMessage {
    std::string login, passwordDigest, os, appId, hash;
    std::int64_t highscore = 0, gems = 0, gamesPlayed = 0, playSeconds = 0;
};

struct RankingQueryMessage {
    std::string appId;
    Ranking ranking = Ranking::Scores;
    int limit = 20;  // already capped
    OsFilter os = OsFilter::All;
    Period period = Period::All;
    std::int64_t ref = 0;
    bool markProven = false;  // "prv": rows say whether their high score is proven
};

using AccountMessage = std::variant<SignupMessage, LogupdMessage>;

/// "replay": a logged-in player's claim that the replay sent with it plays to `score`.
struct ReplayUploadMessage {
    std::string login, passwordDigest, appId;
    std::int64_t score = 0;
};

/// Who the replay behind a proven score is asked of.
struct ReplayQueryMessage {
    std::string appId, login;
};

/// The JSON object packed in a "data" value.
Decoded<nlohmann::json> decodePackedObject(std::string_view data);
Decoded<AccountMessage> decodeAccountMessage(std::string_view data);
Decoded<RankingQueryMessage> decodeRankingQuery(std::string_view data);
Decoded<ReplayUploadMessage> decodeReplayUpload(std::string_view data);
Decoded<ReplayQueryMessage> decodeReplayQuery(std::string_view data);

/// A user name worth looking up at login: 1 to 32 characters of any script, no control
/// characters, no blank at either end (names stored under older rules still qualify).
bool isAcceptableLogin(std::string_view login);
/// A user name a new account may take: letters, digits, " ", "_" and "." of any script, NFC.
bool isAcceptableNewLogin(std::string_view login);
/// The login folded for the unique key: NFKC and case-folded ("Ann", "ANN", "Ａnn" agree).
std::string loginKey(std::string_view login);
/// The public name as the game cleans it: letters, digits, " ", "_" and "." of any script,
/// NFC, at most MAX_PUBLIC_NAME_LENGTH characters.
std::string filterPublicName(std::string_view name);

/// A dotted version ("1.9.1.0"): up to 8 numbers of up to 9 digits each.
std::optional<std::vector<std::uint32_t>> parseVersion(std::string_view text);
/// <0, 0, >0 like strcmp; missing trailing parts count as 0 ("1.9" == "1.9.0").
int compareVersions(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);

}  // namespace server
