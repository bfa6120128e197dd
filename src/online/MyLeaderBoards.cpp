/*
 * Turns the server's ranking replies into rows of PlayerProfile and keeps one board for each
 * ranking type. UpdateLeaderBoard picks the board and UpdateThisLeaderBoard parses the reply,
 * replacing the rows as a whole once they are complete; the display then reads them through
 * GetCurrentLeaderboard. A reply that does not parse changes nothing, so the rows of the last good
 * one stay. The wireWord functions go the other way, turning a type or filter into its request
 * word.
 */
#include "online/MyLeaderBoards.h"

#include "online/AccountMessages.h"
#include "progress/VantroUtils.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

namespace {
// "count" and "playerpos" are numbers truncated to whole ones; anything else counts as 0.
int wholeNumber(const nlohmann::ordered_json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return 0;
    const double v = it->get<double>();
    // The range is checked before the cast, because converting a double that does not fit an int
    // is undefined: 12.9 gives 12, while 3e9 gives 0.
    if (!std::isfinite(v) || v < -1e9 || v > 1e9) return 0;
    return static_cast<int>(v);
}

std::string stringMember(const nlohmann::ordered_json& obj, const char* key) {
    // A value sent as a JSON number reads as an empty string here, so the row fields, scores
    // included, must arrive quoted.
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Rows beyond what the request asked for are never shown, whatever "count" says.
constexpr int MAX_ROWS = online::LEADERBOARD_LIMIT;
}  // namespace

std::string wireWord(LeaderBoardTypes type) {
    switch (type) {
        case LeaderBoardTypes::LBTYPES_TOPSCORES: return "scores";
        case LeaderBoardTypes::LBTYPES_RICHEST: return "richest";
        case LeaderBoardTypes::LBTYPES_TOPPLAYERS: return "players";
    }
    return "scores";
}

std::string wireWord(LeaderBoardFiltersDate filter) {
    switch (filter) {
        case LeaderBoardFiltersDate::LBFILTER_TODAY: return "today";
        case LeaderBoardFiltersDate::LBFILTER_THISWEEK: return "week";
        case LeaderBoardFiltersDate::LBFILTER_THISMONTH: return "month";
        default: return "all";
    }
}

std::string wireWord(LeaderBoardFiltersOS filter) {
    switch (filter) {
        case LeaderBoardFiltersOS::LBFILTER_ANDROID: return "android";
        case LeaderBoardFiltersOS::LBFILTER_IOS: return "ios";
        case LeaderBoardFiltersOS::LBFILTER_WINDOWS: return "windows";
        default: return "all";
    }
}

void MyLeaderBoard::UpdateThisLeaderBoard(const std::string& json) {
    // The text must start with the brace itself; anything else, leading blanks included, is
    // dropped without a log line.
    if (json.empty() || json.front() != '{') return;
    // The false turns exceptions off: broken JSON comes back as a discarded value, tested next.
    auto reply = nlohmann::ordered_json::parse(json, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) {
        VantroUtils::MyLogger("lb reply is not JSON");
        return;
    }
    // "count" is one more than the number of rows, as the loop below stops before it: a count of
    // 11 means rows "1" to "10". This is also why the size warning compares with MAX_ROWS + 1.
    const int count = wholeNumber(reply, "count");
    currentPlayerPlaceInHere = wholeNumber(reply, "playerpos");
    std::vector<PlayerProfile> players;
    if (count > MAX_ROWS + 1) VantroUtils::MyLogger("lb reply count too big: " + std::to_string(count));
    const auto data = reply.find("data");
    const bool hasData = data != reply.end() && data->is_object();
    size_t present = 0;  // rows up to the last one the reply really holds
    for (int i = 1; i < count && i <= MAX_ROWS; ++i) {
        // A row missing between two others stays an empty row, so places keep their numbers.
        nlohmann::ordered_json row = nlohmann::ordered_json::object();
        if (hasData) {
            auto it = data->find(std::to_string(i));
            if (it != data->end() && it->is_object()) {
                row = *it;
                present = static_cast<size_t>(i);
            }
        }
        players.emplace_back("lbuser", stringMember(row, "userid"), stringMember(row, "usr"),
                             VantroUtils::IntParseFast(stringMember(row, "scr")), VantroUtils::IntParseFast(stringMember(row, "gem")),
                             VantroUtils::IntParseFast(stringMember(row, "ply")), VantroUtils::IntParseFast(stringMember(row, "tme")),
                             stringMember(row, "os"), stringMember(row, "country"));
        players.back().proven = stringMember(row, "prv") == "1";
    }
    // Cuts the empty rows after the last real one. With a count of 11 and only "1", "2" and "4" in
    // the data, ten rows are built, present is 4, and four stay, the third of them empty.
    if (players.size() > present) {
        VantroUtils::MyLogger("lb reply holds " + std::to_string(present) + " of " + std::to_string(players.size()) + " rows");
        players.resize(present);
    }
    // A valid reply without rows stores an empty array, which isEmpty treats like none, so the
    // next UpdateCurrentLeaderBoard asks the server again.
    playersArray = std::move(players);
}

int MyLeaderBoard::ResultsCount() const { return playersArray ? static_cast<int>(playersArray->size()) - 1 : -1; }

void MyLeaderBoards::UpdateLeaderBoard(const std::string& json, LeaderBoardTypes type) {
    if (MyLeaderBoard* board = GetCurrentLeaderboard(type)) board->UpdateThisLeaderBoard(json);
}

bool MyLeaderBoards::IsLeaderboardEmpty(LeaderBoardTypes type) const {
    const MyLeaderBoard* board = GetCurrentLeaderboard(type);
    return !board || board->isEmpty();
}

MyLeaderBoard* MyLeaderBoards::GetCurrentLeaderboard(LeaderBoardTypes type) {
    // std::as_const picks the const overload, so the switch exists once; without it this function
    // would call itself forever. Removing const again is allowed because this overload runs on a
    // non-const object.
    return const_cast<MyLeaderBoard*>(std::as_const(*this).GetCurrentLeaderboard(type));
}

const MyLeaderBoard* MyLeaderBoards::GetCurrentLeaderboard(LeaderBoardTypes type) const {
    switch (type) {
        case LeaderBoardTypes::LBTYPES_TOPSCORES: return &LB_TopScores;
        case LeaderBoardTypes::LBTYPES_RICHEST: return &LB_Richest;
        case LeaderBoardTypes::LBTYPES_TOPPLAYERS: return &LB_TopPlayers;
    }
    return nullptr;
}

void MyLeaderBoards::EmptyAllLeaderboards() {
    // With the rows gone, the next UpdateCurrentLeaderBoard for a type downloads it even without
    // refresh.
    LB_TopScores.EmptyThisLeaderBoard();
    LB_Richest.EmptyThisLeaderBoard();
    LB_TopPlayers.EmptyThisLeaderBoard();
}

int MyLeaderBoards::PlayerPlaceOnLeaderboard(LeaderBoardTypes type) const {
    const MyLeaderBoard* board = GetCurrentLeaderboard(type);
    return board ? board->currentPlayerPlaceInHere : 0;
}
