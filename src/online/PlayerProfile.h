// A player's online totals: the local player's (read from Settings before each use) and one
// per row of a downloaded leaderboard.
#pragma once
#include <cstddef>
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
    bool proven = false;  // a ranking row's high score was re-played by the server

    /// The longest names and country texts a leaderboard row keeps, in letters: as long as
    /// the account fields take, so a real name is never cut.
    static constexpr size_t MAX_NAME_LETTERS = 40;
    static constexpr size_t MAX_COUNTRY_LETTERS = 64;

    PlayerProfile() = default;
    /// "local" fills the record from the player's own state and ignores the rest; any other
    /// type is a leaderboard row, its texts cut to the limits above.
    PlayerProfile(const std::string& playerType, const std::string& logname, const std::string& usr, int scoreNum, int gemsNum,
                  int gamesNum, int timeNum, const std::string& osType, const std::string& cntry);

    /// Login, digest and totals from Settings; the public name is left as it is.
    void UpdateLocalProfile();

    /// "and", "ios", "win" as the platform names the icons use; anything else is Android.
    static std::string osFromWire(const std::string& osType);
};
