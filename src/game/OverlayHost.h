// What a screen in front of the game needs of it: the pause while it is shown, the game's
// sounds and its texts. Screens hold this instead of the whole controller.
#pragma once
#include <string>

namespace online {
struct Replay;
}

class OverlayHost {
public:
    virtual ~OverlayHost() = default;
    /// A pausing screen was shown or hidden: shown pauses the game; hidden lets it run again
    /// unless another pausing screen is still up.
    virtual void overlayVisibilityChanged(bool visible) = 0;
    /// A menu or panel opens over the game: the game and a running continue countdown wait.
    virtual void pausingScreenOpens() = 0;
    /// Goes through the game's voice rules (see GameControllerScript::playAudio).
    virtual void playAudio(const std::string& soundType, const std::string& soundName, float volume) = 0;
    /// The game's own text for a key (empty when no translator is attached).
    virtual std::string tr(const std::string& key) const = 0;
    /// A rewarded video can be shown now: the video offers enable only then.
    virtual bool isRewardedVideoReady() const = 0;
    /// A video for a reward ("gems", "continues", "continueForAd"), or the game's answer that
    /// none can be shown.
    virtual void EarnOnAds(const std::string& rewardType) = 0;
    /// Plays a replay (a proven score's, downloaded) in the game's scene, between games.
    virtual void watchReplay(const online::Replay& replay) = 0;
};
