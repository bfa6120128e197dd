// The one listener between the game and its rewarded-video service: starts the service,
// shows the video when one is ready and turns the player's result into a reward.
#pragma once
#include "engine/RewardedVideoService.h"
#include "game/GenericSingletonClass.h"

#include <string>

class GameControllerScript;

class VideoAdListener : public GenericSingletonClass<VideoAdListener> {
public:
    static constexpr const char* PLACEMENT = "rewardedVideo";

    /// Set with the scene: asks the service for test videos.
    bool testMode = false;

    static VideoAdListener* Instance(engine::Scene& scene) {
        return GenericSingletonClass<VideoAdListener>::Instance(scene, "VideoAdListener");
    }

    void ShowRewardedVideoAd();
    static void HandleShowResult(engine::ShowResult result);

    /// The placement has a video ready now.
    bool isReady() const;
    /// The game the rewards go to: looked up each time, as the listener outlives scenes.
    GameControllerScript* game() const;

protected:
    void start() override;

private:
    engine::RewardedVideoService* service() const;
};
