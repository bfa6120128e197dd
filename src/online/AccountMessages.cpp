/*
 * Turns the player's profile or the sign-up form into the JSON messages of the account,
 * leaderboard and replay requests; nothing is sent from here. ordered_json keeps members in the
 * order they are inserted, so rearranging the assignments changes the message itself.
 */
#include "online/AccountMessages.h"

#include "protocol/Crypt.h"

namespace online {

nlohmann::ordered_json logupdMessage(const PlayerProfile& player, const std::string& appId, const std::string& salt) {
    nlohmann::ordered_json m;
    m["op"] = "logupd";
    m["uid"] = player.login;
    m["pwd"] = player.password;
    m["scr"] = player.highscore;
    m["gem"] = player.gems;
    m["ply"] = player.gamesPlayed;
    m["tme"] = player.playTime;
    m["os"] = player.os;
    m["aid"] = appId;
    // The hash is taken over the same score, gems and games played that are written above, so the
    // two must change together.
    m["hsh"] = integrityHash(player.highscore, player.gems, player.gamesPlayed, salt);
    return m;
}

nlohmann::ordered_json signupMessage(const SignupForm& form, const std::string& appId) {
    nlohmann::ordered_json m;
    m["op"] = "signup";
    m["nuid"] = form.userName;
    // The same digest function as at login, so the digest kept when the player logs in later
    // matches the one the account was made with.
    m["npwd"] = GetSha256HashOnly(form.password);
    m["npub"] = form.publicName;
    m["nema"] = form.email;
    m["nnws"] = form.newsletter ? "1" : "0";
    m["naid"] = appId;
    return m;
}

nlohmann::ordered_json leaderBoardMessage(LeaderBoardTypes type, LeaderBoardFiltersOS os, LeaderBoardFiltersDate period,
                                          const PlayerProfile& player, const std::string& appId) {
    // The high score serves every type but the two below: a player with 500 gems and a high score
    // of 40 sends 500 for the richest and 40 for a score board.
    int ref = player.highscore;
    if (type == LeaderBoardTypes::LBTYPES_RICHEST)
        ref = player.gems;
    else if (type == LeaderBoardTypes::LBTYPES_TOPPLAYERS)
        ref = player.gamesPlayed;
    nlohmann::ordered_json m;
    m["aid"] = appId;
    m["lbt"] = wireWord(type);
    m["lmt"] = LEADERBOARD_LIMIT;
    m["os"] = wireWord(os);
    m["for"] = wireWord(period);
    m["ref"] = ref;
    m["prv"] = "1";  // rows say whether their score is proven
    return m;
}

nlohmann::ordered_json replayUploadMessage(const PlayerProfile& player, int score, const std::string& appId) {
    nlohmann::ordered_json m;
    m["op"] = "replay";
    m["uid"] = player.login;
    m["pwd"] = player.password;
    // The score is the caller's and may differ from the profile's high score.
    m["scr"] = score;
    m["aid"] = appId;
    return m;
}

nlohmann::ordered_json replayQueryMessage(const std::string& login, const std::string& appId) {
    nlohmann::ordered_json m;
    m["aid"] = appId;
    m["uid"] = login;
    return m;
}

}  // namespace online
