/*
 * Fills a player record from one of two sources, the local Settings or a row of a ranking reply,
 * and brings row texts and platform words into the form the display uses.
 */
#include "online/PlayerProfile.h"

#include "engine/Utf8.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"

PlayerProfile::PlayerProfile(const std::string& playerType, const std::string& logname, const std::string& usr, int scoreNum, int gemsNum,
                             int gamesNum, int timeNum, const std::string& osType, const std::string& cntry) {
    if (playerType == "local") {
        UpdateLocalProfile();
        return;
    }
    // A row comes from the network: its texts are cut to what a name field can hold.
    login = engine::firstCodePoints(logname, MAX_NAME_LETTERS);
    highscore = scoreNum;
    gems = gemsNum;
    gamesPlayed = gamesNum;
    playTime = timeNum;
    // Falls back on the login already cut above, so login must be set first; a row without a
    // public name still shows something if it has a login.
    userName = usr.empty() ? login : engine::firstCodePoints(usr, MAX_NAME_LETTERS);
    os = osFromWire(osType);
    country = engine::firstCodePoints(cntry, MAX_COUNTRY_LETTERS);
}

void PlayerProfile::UpdateLocalProfile() {
    login = Settings::userAccountLogin;
    password = Settings::userAccountPassword;
    highscore = Settings::highScoreValue;
    gems = Settings::gemsValue;
    gamesPlayed = Settings::gamesPlayedValue;
    // A damaged stored value must not overflow the conversion.
    const float t = Settings::timePlayed;
    // NaN fails both comparisons and gives 0 as well. The upper bound lies below the largest int,
    // 2147483647; 3661.9 becomes 3661.
    playTime = t > 0 && t < 2.0e9f ? static_cast<int>(t) : 0;
    os = VantroUtils::getUserPlatform();
    country.clear();
}

std::string PlayerProfile::osFromWire(const std::string& osType) {
    if (osType == "ios") return "ios";
    if (osType == "win") return "windows";
    return "android";
}
