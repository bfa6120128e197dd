// The three downloaded rankings (top scores, richest, top players), each the rows of the
// last reply and the player's own place, and the words the leaderboard request uses.
#pragma once
#include "online/PlayerProfile.h"
#include "progress/LeaderBoardFilters.h"

#include <optional>
#include <string>
#include <vector>

enum class LeaderBoardTypes : int {
    LBTYPES_TOPSCORES = 0,
    LBTYPES_RICHEST = 1,
    LBTYPES_TOPPLAYERS = 2,
};

/// The request words: "scores", "richest", "players"; "today", "week", "month", "all";
/// "android", "ios", "windows", "all". A value outside the list is sent as "all" (filters).
std::string wireWord(LeaderBoardTypes type);
std::string wireWord(LeaderBoardFiltersDate filter);
std::string wireWord(LeaderBoardFiltersOS filter);

class MyLeaderBoard {
public:
    explicit MyLeaderBoard(LeaderBoardTypes type) : LBType(type) {}

    LeaderBoardTypes LBType;
    /// Place 1 first; absent while nothing is loaded.
    std::optional<std::vector<PlayerProfile>> playersArray;
    int currentPlayerPlaceInHere = 0;

    /// The rows of a ranking reply; a text that is not a JSON object leaves the board as it was.
    void UpdateThisLeaderBoard(const std::string& json);
    /// The array's length minus 1, -1 with no array.
    int ResultsCount() const;
    void EmptyThisLeaderBoard() { playersArray.reset(); }
    bool isEmpty() const { return !playersArray || playersArray->empty(); }
};

class MyLeaderBoards {
public:
    MyLeaderBoard LB_TopScores{LeaderBoardTypes::LBTYPES_TOPSCORES};
    MyLeaderBoard LB_Richest{LeaderBoardTypes::LBTYPES_RICHEST};
    MyLeaderBoard LB_TopPlayers{LeaderBoardTypes::LBTYPES_TOPPLAYERS};

    void UpdateLeaderBoard(const std::string& json, LeaderBoardTypes type);
    /// True with no rows, and for a type outside the three.
    bool IsLeaderboardEmpty(LeaderBoardTypes type) const;
    /// Null for a type outside the three.
    MyLeaderBoard* GetCurrentLeaderboard(LeaderBoardTypes type);
    const MyLeaderBoard* GetCurrentLeaderboard(LeaderBoardTypes type) const;
    void EmptyAllLeaderboards();
    /// 0 for a type outside the three.
    int PlayerPlaceOnLeaderboard(LeaderBoardTypes type) const;
};
