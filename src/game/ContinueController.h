// The continue dialog of a lost game: continue from the stock of continues, for 100 gems, or
// for a video. Its object carries the dimmed backdrop image; while shown it pauses the game and
// holds the continue countdown, and it enables an option as soon as it can be paid.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "game/Overlay.h"

#include <string>

class GameControllerScript;

class ContinueController : public engine::Component, public Overlay {
public:
    static constexpr int GEMS_PRICE = 100;
    /// Gems from which the hints point at the store's pack of ten continues.
    static constexpr int HINT_GEMS = 800;
    static constexpr float BACKDROP_ALPHA = 0.65f;

    GameControllerScript* gameController = nullptr;
    engine::GameObject* creditsContinue = nullptr;          // has a child "ContinueCostInfo"
    engine::GameObject* creditsContinueDisabled = nullptr;  // first two children: the store hints
    engine::GameObject* gemsContinue = nullptr;             // has a child "ContinueCostInfo"
    engine::GameObject* gemsContinueDisabled = nullptr;
    engine::GameObject* videoAdContinue = nullptr;
    engine::GameObject* videoAdContinueDisabled = nullptr;  // children: no network, network
    engine::GameObject* iosCancelButton = nullptr;
    bool isContinueVisibleVal = false;

    void showContinue();
    void hideContinue(bool playSound);
    void deactivateContinue();
    /// "gems", "credits" or "videoad"; the dialog closes in every case.
    void OnContinueWith(const std::string& gemscreditsorvideo);
    /// The store on the gems tab ("gems"), the free-play tab with the ten continues
    /// ("credits"), else on none.
    void OnBuyClick(const std::string& gemsorcredits);

    bool isContinueVisible() const { return isContinueVisibleVal; }
    void setContinueVisible(bool visible);
    bool isOverlayVisible() const override { return isContinueVisibleVal; }

protected:
    void update() override;

private:
    static void setActive(engine::GameObject* o, bool on) {
        if (o) o->setActive(on);
    }
    void blockCoveredOptions();
    static void showCostInfo(engine::GameObject* option, bool on);
};
