// Screens that pass every call on to other screens: a test overrides the calls it wants to
// see or answer itself and lets the rest reach the real scene.
#pragma once
#include "game/GameScreens.h"

// Wraps another GameScreens and hands it the calls with their arguments and results unchanged. An
// override sees only calls made through this object; one that next_ makes on itself does not come
// back here. A new pure virtual in GameScreens needs a forward here, or this class turns abstract;
// a new virtual with a body would, without one, run the base version instead of reaching next_.
class ForwardingScreens : public GameScreens {
public:
    explicit ForwardingScreens(GameScreens& next) : next_(next) {}

    // The callback arrives by value and is moved on to next_. An override that wants to keep it
    // and also forward the call must copy it first, since it may be empty after the move.
    void showDialog(const std::string& id, ModalButtonsType buttons, const std::string& text, DialogResultMethod method,
                    const std::string& param) override {
        next_.showDialog(id, buttons, text, std::move(method), param);
    }
    void closeDialog() override { next_.closeDialog(); }
    bool isDialogVisible() const override { return next_.isDialogVisible(); }
    void dialogBackKey() override { next_.dialogBackKey(); }
    std::string dialogId() const override { return next_.dialogId(); }
    // The pointer is passed through as it comes, neither owned nor checked here.
    engine::GameObject* dialogObject() const override { return next_.dialogObject(); }
    void showStore(int tab) override { next_.showStore(tab); }
    bool isStoreVisible() const override { return next_.isStoreVisible(); }
    void hideStore(bool playSound) override { next_.hideStore(playSound); }
    void updateStoreGems(int gems) override { next_.updateStoreGems(gems); }
    // The result is that of next_, so an override that does not forward has to supply its own
    // answer.
    bool showRewardedVideo(const std::string& rewardType) override { return next_.showRewardedVideo(rewardType); }
    bool isRewardedVideoReady() const override { return next_.isRewardedVideoReady(); }
    bool showResults(int score) override { return next_.showResults(score); }
    bool closeResults() override { return next_.closeResults(); }
    void showSpinner(bool spinUntilDone) override { next_.showSpinner(spinUntilDone); }
    void closeSpinner() override { next_.closeSpinner(); }
    void levelMenuOpening() override { next_.levelMenuOpening(); }
    void levelMenuClosing() override { next_.levelMenuClosing(); }
    void stageMenuOpening(GameMode stage) override { next_.stageMenuOpening(stage); }
    bool saveStageStars(int score) override { return next_.saveStageStars(score); }
    void showFreePlayMenu() override { next_.showFreePlayMenu(); }
    void hideFreePlayMenu() override { next_.hideFreePlayMenu(); }
    void closeFreePlayMenuAtOnce() override { next_.closeFreePlayMenuAtOnce(); }
    bool loadFreePlayModeLikeSettings() override { return next_.loadFreePlayModeLikeSettings(); }
    void showInfoCreditsPanel(int tab) override { next_.showInfoCreditsPanel(tab); }
    void hideInfoCreditsPanel(bool playSound) override { next_.hideInfoCreditsPanel(playSound); }
    void refreshSettings() override { next_.refreshSettings(); }
    void showLeaderBoards() override { next_.showLeaderBoards(); }
    void leaderBoardsBackKey() override { next_.leaderBoardsBackKey(); }
    void updateInAppStore() override { next_.updateInAppStore(); }
    void rateInAppStore() override { next_.rateInAppStore(); }
    void emailFeedback() override { next_.emailFeedback(); }
    void shareSocial() override { next_.shareSocial(); }
    void soundRequested(const std::string& type, const std::string& name, float volume) override {
        next_.soundRequested(type, name, volume);
    }

private:
    // Not owned: the wrapped screens must outlive this object, and the reference cannot be pointed
    // at others later.
    GameScreens& next_;
};
