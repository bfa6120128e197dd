// The info, credits and settings panel: slides up over the home screen with three tabs
// (0 settings, 1 information, 2 credits). Settings holds the music, voice and all-sounds
// switches, the language buttons (named by their codes) and the two resets; information
// holds the links out of the game. Its object is the panel.
//
// The settings tab's first three children are the switch rows (music, voices, all sounds);
// each row's first child carries the Toggle.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/UI.h"
#include "engine/Widgets.h"
#include "game/Overlay.h"

#include <string>

class GameControllerScript;
class ModalController;

class InfoCreditsSettingsController : public engine::Component, public Overlay {
public:
    static constexpr int TAB_SETTINGS = 0, TAB_INFO = 1, TAB_CREDITS = 2;
    static constexpr float SLIDE_IN_FROM_Y = -700, SLIDE_OUT_TO_Y = -1100;
    static constexpr const char* TAB_SWIPE_ANIM = "infoTabSwipeAnim";

    // ---- Fields, in declaration order ----
    GameControllerScript* gameController = nullptr;
    int tabIndex = TAB_SETTINGS;
    engine::GameObject* InfoTab = nullptr;
    engine::GameObject* CreditsTab = nullptr;
    engine::GameObject* SettingsTab = nullptr;
    engine::GameObject* WholeHudList = nullptr;
    engine::Button* InfoBTN = nullptr;
    engine::Button* CreditsBTN = nullptr;
    engine::Button* SettingsBTN = nullptr;
    engine::Text* InfoBTNCaption = nullptr;
    engine::Text* CreditsBTNCaption = nullptr;
    engine::Text* SettingsBTNCaption = nullptr;
    engine::Text* LBLVersion = nullptr;
    bool isInfoCreditsVisibleVal = false;
    bool updatingToggleUI = false;
    ModalController* modalDialog = nullptr;

    /// The canvas whose pixel-perfect switch the panel turns (off on the information tab).
    engine::GameObject* guiContainer = nullptr;

    // ---- Opening, closing, tabs ----
    /// Opens on a tab (-1: the one last seen); when open, closes instead.
    void showInfoCreditsPanel(int newTabIndex);
    void hideInfoCreditsPanel(bool playSound);
    void deactivateInfoCredits();
    bool isInfoCreditsVisible() const { return isInfoCreditsVisibleVal; }
    /// Also sets the game's pause flag: on while open, and on close whatever the other
    /// overlays still ask for.
    void setInfoCreditsVisible(bool visible);
    bool isOverlayVisible() const override { return isInfoCreditsVisibleVal; }
    void changeTab(int newTabIndex);
    void nextTab();
    void previousTab();
    void tabSwipeAnimation(engine::GameObject* gObj, int direction);
    /// The tab buttons' colours and which content shows, without sound or animation.
    void applyTabLook(int tab);

    // ---- Settings tab ----
    void SetUpOptions();
    void BackgroundMusicOnOff();
    void VoiceMessagesOnOff();
    void AllSoundsOnOff();
    /// A language button: its name is the language code.
    void SwitchLang(engine::GameObject* langID);
    /// Gives the button of the language in use the chosen look, the others the plain one.
    void markCurrentLanguage();
    void resetFreeplayHighScores();
    void resetStoryModeHighScores();
    /// The result method of the reset questions.
    void ModalResult(const std::string& id, const std::string& btn, const std::string& param);
    /// The toggle of a switch row (0 music, 1 voices, 2 all sounds), or null.
    engine::Toggle* rowToggle(int row) const;

    // ---- Information tab ----
    /// "Rate", "Share", "HomePage", "Privacy" or "Feedback", by the button's name.
    void creditsButtons(engine::GameObject* btn);

protected:
    void start() override;

private:
    engine::GameObject* tabContent(int tab) const;
    engine::Vec2 tabRest(int tab);
    void pixelPerfect(bool on);
    void playAudio(const std::string& name);
    ModalController* dialog() const;
    std::string tr(const std::string& key) const;

    bool restsKnown_ = false;
    engine::Vec2 tabRest_[3]{};
};
