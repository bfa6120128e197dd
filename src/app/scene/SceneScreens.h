// The game's screens as the scene builds them, behind the one door the game core asks
// through. Screens found on the controller's own objects are looked up at each call, so a
// screen taken out of the scene counts as not there; the rest attach as they are built.
#pragma once
#include "engine/Component.h"
#include "game/GameScreens.h"

class GameControllerScript;
class ModalController;
class InfoCreditsSettingsController;
class LeaderBoardsController;

class SceneScreens : public engine::Component, public GameScreens {
public:
    GameControllerScript* game = nullptr;
    ModalController* dialog = nullptr;
    InfoCreditsSettingsController* infoPanel = nullptr;
    LeaderBoardsController* leaderBoards = nullptr;

    void showDialog(const std::string& id, ModalButtonsType buttons, const std::string& text, DialogResultMethod method,
                    const std::string& param) override;
    void closeDialog() override;
    bool isDialogVisible() const override;
    void dialogBackKey() override;
    std::string dialogId() const override;
    engine::GameObject* dialogObject() const override;
    void showStore(int tab) override;
    bool isStoreVisible() const override;
    void hideStore(bool playSound) override;
    void updateStoreGems(int gems) override;
    bool showRewardedVideo(const std::string&) override { return false; }
    bool isRewardedVideoReady() const override { return false; }
    bool showResults(int score) override;
    bool closeResults() override;
    void showSpinner(bool spinUntilDone) override;
    void closeSpinner() override;
    void levelMenuOpening() override;
    void levelMenuClosing() override;
    void stageMenuOpening(GameMode stage) override;
    bool saveStageStars(int score) override;
    void showFreePlayMenu() override;
    void hideFreePlayMenu() override;
    void closeFreePlayMenuAtOnce() override;
    bool loadFreePlayModeLikeSettings() override;
    void showInfoCreditsPanel(int tab) override;
    void hideInfoCreditsPanel(bool playSound) override;
    void refreshSettings() override;
    void showLeaderBoards() override;
    void leaderBoardsBackKey() override;
    void updateInAppStore() override;
    void rateInAppStore() override;
    void emailFeedback() override;
    void shareSocial() override;
    void soundRequested(const std::string&, const std::string&, float) override {}

    /// The screens of the controller's scene, attached to it on first use.
    static SceneScreens& of(GameControllerScript& game);
};
