// The video offers of VantroUtils and the reward of a video watched to the end. They live
// with the game core because the rewards change the running game.
#include "game/GameControllerScript.h"
#include "game/VideoAdListener.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "protocol/Replay.h"

#include <string>
#include <vector>

namespace {

// Null while no listener instance exists, so callers check the result before touching the game.
GameControllerScript* theGame() {
    return VideoAdListener::instance ? VideoAdListener::instance->game() : nullptr;
}

// Begins with one empty part, so a key without dots comes back whole as a single part, and an
// empty key as one empty part.
std::vector<std::string> splitAtDots(const std::string& key) {
    std::vector<std::string> parts(1);
    for (char c : key) {
        if (c == '.') parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

}  // namespace

void VantroUtils::showRewardedAdd(const std::string& rewardType) {
    GameControllerScript* game = theGame();
    NetworkCheck();
    if (Settings::isNetworkAvailable) {
        if (game) game->CloseModalYesNo();
        EarnOnAds(rewardType);
    } else if (game) {
        game->InternetForAdsIsNotAvailable("EARNFROMADS", "");
    }
}

// The number set here is read later by AdWatchedCompletely, which gives the reward. A rewardType
// outside the three leaves the former number in place.
void VantroUtils::EarnOnAds(const std::string& rewardType) {
    if (rewardType == "gems") earnGemsOrContinues = 1;
    else if (rewardType == "continues") earnGemsOrContinues = 2;
    else if (rewardType == "continueForAd") earnGemsOrContinues = 3;
    VideoAdListener* listener = VideoAdListener::instance;
    if (listener && listener->isReady()) {
        listener->ShowRewardedVideoAd();
        return;
    }
    GameControllerScript* game = theGame();
    if (!game) return;
    const std::string text = game->tr("GAME.MODAL.ADNOTAVAILABLE.TRYAGAIN");
    if (rewardType == "gems") game->InternetForAdsIsNotAvailable("EARNGEMS", text);
    else if (rewardType == "continues") game->InternetForAdsIsNotAvailable("EARNFROMADS", text);
}

void VantroUtils::AdWatchedCompletely(const std::string& network) {
    MyLogger(" LISTENER ADD WATCHED");
    MyLogger(" LISTENER ADD WATCHED: " + std::to_string(earnGemsOrContinues));
    // 1 earns 50 gems, 3 restarts the game, and any other number, 2 and 0 included, earns one
    // continue.
    const std::string key = earnGemsOrContinues == 1   ? "vantro.earnonvideoads.50"
                            : earnGemsOrContinues == 3 ? "restartFromVideoAd"
                                                       : "vantro.continuesforvideoads.1";
    MyLogger(" LISTENER ADD WATCHED: " + key);
    // Spent here so the choice does not carry over to the next video; the key holds it for the
    // rest of the call.
    earnGemsOrContinues = 0;
    GameControllerScript* game = theGame();
    if (key == "restartFromVideoAd") {
        Settings::saveUserResults();
        if (game) {
            // Left for markReplayContinue, which passes it to the recorder and then clears it.
            game->continuePayment = static_cast<int>(online::ContinuePayment::Video);
            game->restartNowHere(true);
        }
        return;
    }
    const bool gems = key == "vantro.earnonvideoads.50";
    // The amount is the third part: "vantro.earnonvideoads.50" splits into "vantro",
    // "earnonvideoads" and "50", which adds 50 gems. A new key must keep this three-part form, or
    // index 2 runs past the end.
    const int amount = IntParseFast(splitAtDots(key)[2]);
    if (gems) Settings::gemsValue += amount;
    else Settings::bonusContinueCount += amount;
    // The reward is already counted by now; without a game only the sound and the display are
    // skipped.
    if (!game) return;
    game->playAudio("game", "buy_sound", 1.0f);
    game->showNewLevelInfo(game->tr("CODE.MESSAGES.THANKYOU"), 2.0f);
    if (gems) {
        game->updateGemsText();
    } else {
        game->updateContinueText();
        game->highlightContinues();
    }
    game->CloseModalYesNo();
}
