/*
 * Stands between the game and the engine's rewarded video service: start prepares the service,
 * ShowRewardedVideoAd plays a ready video, and HandleShowResult turns the outcome into a reward or
 * a log line. The reward itself is given by VantroUtils, according to the number EarnOnAds stored
 * before the video.
 */
#include "game/VideoAdListener.h"

#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "progress/AppConfig.h"
#include "progress/VantroUtils.h"

engine::RewardedVideoService* VideoAdListener::service() const { return engine().rewardedVideos(); }

void VideoAdListener::start() {
    engine::RewardedVideoService* s = service();
    // Skipped once initialized, so a repeated start does no harm.
    if (s && s->isSupported() && !s->isInitialized()) s->initialize(AppConfig::VIDEO_GAME_ID, testMode);
}

bool VideoAdListener::isReady() const {
    engine::RewardedVideoService* s = service();
    return s && s->isSupported() && s->isReady(PLACEMENT);
}

GameControllerScript* VideoAdListener::game() const { return scene().findObjectOfType<GameControllerScript>(true); }

void VideoAdListener::ShowRewardedVideoAd() {
    if (!isReady()) {
        VantroUtils::MyLogger(std::string("WARNING: Placement ") + PLACEMENT + " is not ready.");
        return;
    }
    service()->show(PLACEMENT, [](engine::ShowResult r) { HandleShowResult(r); });
}

void VideoAdListener::HandleShowResult(engine::ShowResult result) {
    // The continue of a lost game spawns its own ball a moment later.
    const bool continuesTheLostGame = result == engine::ShowResult::Finished && VantroUtils::earnGemsOrContinues == 3;
    // The flag above has to be taken before this switch, because AdWatchedCompletely sets
    // earnGemsOrContinues back to 0.
    switch (result) {
    case engine::ShowResult::Finished: VantroUtils::AdWatchedCompletely(""); break;
    case engine::ShowResult::Skipped: VantroUtils::MyLogger("WARNING: The ad was skipped before reaching the end."); break;
    case engine::ShowResult::Failed: VantroUtils::MyLogger("WARNING: The ad was failed to load."); break;
    }
    // A skipped or failed video still gets the ball check, even when it was meant to continue the
    // game.
    if (continuesTheLostGame || !instance) return;
    if (GameControllerScript* g = instance->game()) g->checkBallAfterAd();
}
