// A player's online totals: the local player's (read from Settings before each use) and one
// per row of a downloaded leaderboard.
#pragma once
#include <string>

class PlayerProfile {
public:
    std::string login = "?";  // "?": no account
    std::string password;     // the password digest, never the password
    int highscore = 0;
    int gems = 0;
    int gamesPlayed = 0;
    int playTime = 0;  // whole seconds
    std::string userName;
    std::string os;
    bool isLoggedIn = false;
    std::string country;

    PlayerProfile() = default;
    /// "local" fills the record from the player's own state and ignores the rest; any other
    /// type is a leaderboard row.
    PlayerProfile(const std::string& playerType, const std::string& logname, const std::string& usr, int scoreNum,
                  int gemsNum, int gamesNum, int timeNum, const std::string& osType, const std::string& cntry);

    /// Login, digest and totals from Settings; the public name is left as it is.
    void UpdateLocalProfile();

    /// "and", "ios", "win" as the platform names the icons use; anything else is Android.
    static std::string osFromWire(const std::string& osType);
};
