// The one door from the game core to its screens: the dialog, the store, the results screen,
// the spinner, the menus, the panels and the links out of the game. The app implements it
// over the scene it builds; a game without screens talks to NullGameScreens, which answers
// as if none of them were there.
#pragma once
#include "engine/GameObject.h"
#include "game/ModalButtonsType.h"
#include "progress/GameMode.h"

#include <string>

class GameScreens {
public:
    virtual ~GameScreens() = default;

    // ---- The question dialog ----
    virtual void showDialog(const std::string& id, ModalButtonsType buttons, const std::string& text, DialogResultMethod method,
                            const std::string& param) = 0;
    /// Drops the dialog out of sight (its close animation runs even when it was hidden); its
    /// result method is not called.
    virtual void closeDialog() = 0;
    virtual bool isDialogVisible() const = 0;
    /// The back key on the dialog: "NO" where its layout says so, otherwise a plain close.
    virtual void dialogBackKey() = 0;
    /// The id of the question shown last ("" when there is no dialog).
    virtual std::string dialogId() const = 0;
    /// The object carrying the dialog (null when there is none).
    virtual engine::GameObject* dialogObject() const = 0;

    // ---- The gem store ----
    /// Opens on a tab (-1: none in particular).
    virtual void showStore(int tab) = 0;
    virtual bool isStoreVisible() const = 0;
    virtual void hideStore(bool playSound) = 0;
    /// The store's own gems counter, while it is open.
    virtual void updateStoreGems(int gems) = 0;

    // ---- Rewarded videos ----
    /// Offers a video for a reward ("continues", "gems"); false when no video service is
    /// there, and the game answers as a device without one does.
    virtual bool showRewardedVideo(const std::string& rewardType) = 0;
    /// True when the screens' own video service has a video ready; the game then offers one
    /// even when its video listener has none.
    virtual bool isRewardedVideoReady() const = 0;

    // ---- The results screen of a story game ----
    /// False when there is no results screen.
    virtual bool showResults(int score) = 0;
    /// The back key on the results screen; false when there is none.
    virtual bool closeResults() = 0;

    // ---- The loading spinner ----
    virtual void showSpinner(bool spinUntilDone) = 0;
    virtual void closeSpinner() = 0;

    // ---- Menus ----
    /// The level menu is about to slide in / out.
    virtual void levelMenuOpening() = 0;
    virtual void levelMenuClosing() = 0;
    /// The stage menu is about to slide in for a stage.
    virtual void stageMenuOpening(GameMode stage) = 0;
    /// Stores a finished story game's stars the stage menu's way; false without one.
    virtual bool saveStageStars(int score) = 0;
    virtual void showFreePlayMenu() = 0;
    virtual void hideFreePlayMenu() = 0;
    /// Shuts the free-play menu without its animation.
    virtual void closeFreePlayMenuAtOnce() = 0;
    /// Loads the chosen free-play wheel the menu's way; false without a free-play menu.
    virtual bool loadFreePlayModeLikeSettings() = 0;

    // ---- Panels ----
    /// The info, credits and settings panel on a tab (0 settings, 1 info).
    virtual void showInfoCreditsPanel(int tab) = 0;
    virtual void hideInfoCreditsPanel(bool playSound) = 0;
    /// The settings tab shows the switches as they are now.
    virtual void refreshSettings() = 0;
    virtual void showLeaderBoards() = 0;
    /// The leaderboards' own back step: closes their filters or login panel, else them.
    virtual void leaderBoardsBackKey() = 0;

    // ---- Links out of the game ----
    virtual void updateInAppStore() = 0;
    virtual void rateInAppStore() = 0;
    virtual void emailFeedback() = 0;
    virtual void shareSocial() = 0;

    // ---- Sound ----
    /// Every sound request the game makes, before the voice rules (type, name, volume).
    virtual void soundRequested(const std::string& type, const std::string& name, float volume) = 0;
};

/// No screens at all: questions go unasked, menus stay shut, links lead nowhere.
class NullGameScreens : public GameScreens {
public:
    void showDialog(const std::string&, ModalButtonsType, const std::string&, DialogResultMethod, const std::string&) override {}
    void closeDialog() override {}
    bool isDialogVisible() const override { return false; }
    void dialogBackKey() override {}
    std::string dialogId() const override { return ""; }
    engine::GameObject* dialogObject() const override { return nullptr; }
    void showStore(int) override {}
    bool isStoreVisible() const override { return false; }
    void hideStore(bool) override {}
    void updateStoreGems(int) override {}
    bool showRewardedVideo(const std::string&) override { return false; }
    bool isRewardedVideoReady() const override { return false; }
    bool showResults(int) override { return false; }
    bool closeResults() override { return false; }
    void showSpinner(bool) override {}
    void closeSpinner() override {}
    void levelMenuOpening() override {}
    void levelMenuClosing() override {}
    void stageMenuOpening(GameMode) override {}
    bool saveStageStars(int) override { return false; }
    void showFreePlayMenu() override {}
    void hideFreePlayMenu() override {}
    void closeFreePlayMenuAtOnce() override {}
    bool loadFreePlayModeLikeSettings() override { return false; }
    void showInfoCreditsPanel(int) override {}
    void hideInfoCreditsPanel(bool) override {}
    void refreshSettings() override {}
    void showLeaderBoards() override {}
    void leaderBoardsBackKey() override {}
    void updateInAppStore() override {}
    void rateInAppStore() override {}
    void emailFeedback() override {}
    void shareSocial() override {}
    void soundRequested(const std::string&, const std::string&, float) override {}
};
