// The messages of the account and leaderboard endpoints, members in the order the server reads
// them. Digests and the integrity hash are made here; the salt never leaves this function.
#pragma once
#include "online/MyLeaderBoards.h"
#include "online/PlayerProfile.h"

#include <nlohmann/json.hpp>

#include <string>

namespace online {

/// "logupd": the stored login and digest with the player's totals and their integrity hash.
nlohmann::ordered_json logupdMessage(const PlayerProfile& player, const std::string& appId, const std::string& salt);

struct SignupForm {
    std::string userName, password, publicName, email;
    bool newsletter = false;
};
/// "signup": the password goes out only as its digest.
nlohmann::ordered_json signupMessage(const SignupForm& form, const std::string& appId);

/// The ranking query of one type with the player's own value for it as "ref".
nlohmann::ordered_json leaderBoardMessage(LeaderBoardTypes type, LeaderBoardFiltersOS os, LeaderBoardFiltersDate period,
                                          const PlayerProfile& player, const std::string& appId);

inline constexpr int LEADERBOARD_LIMIT = 20;

/// "replay": the claim sent with a replay's bytes (the request's body) for the stored login.
nlohmann::ordered_json replayUploadMessage(const PlayerProfile& player, int score, const std::string& appId);
/// Asks for the replay behind the proven high score of `login`.
nlohmann::ordered_json replayQueryMessage(const std::string& login, const std::string& appId);

}  // namespace online
