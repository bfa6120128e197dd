/*
 * Runs the panel with the settings, information and credits tabs and acts on its switches,
 * language buttons, links and reset questions. Showing it refreshes the switches from Settings,
 * picks the tab and starts a slide that also activates the panel; hiding it starts a slide whose
 * end deactivates the panel and lifts the pause. Each direction first kills the tween of the
 * other, as both move the same rectangle. Pixel-perfect drawing is off on the information tab and
 * on for the others. Reset answers come back to ModalResult, which tells them apart by id and
 * parameter.
 */
#include "ui/InfoCreditsSettingsController.h"

#include "engine/Engine.h"
#include "engine/Lookup.h"
#include "engine/TweenShortcuts.h"
#include "game/GameControllerScript.h"
#include "l10n/Translator.h"
#include "progress/AppConfig.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "themes/Constants.h"
#include "game/scene/ButtonLook.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"
#include "ui/TabSwipe.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {
constexpr float SLIDE_IN_SECONDS = 0.5f, SLIDE_IN_DELAY = 0.1f, SLIDE_OUT_SECONDS = 0.3f;
// Indexed by tab number, so the order must follow TAB_SETTINGS, TAB_INFO and TAB_CREDITS.
constexpr const char* TAB_SCREENS[] = {"MENU: SETTINGS", "MENU: INFO", "MENU: CREDITS"};

using engine::rectOf;

// Stars and best scores of every colour level go; the levels stay open, paid for or earned.
void clearStoryResults() {
    // The stage is taken by reference, so the zeros land in Settings itself. Every count from 2 to
    // 5 needs a place for its stars and its score, since the returned pointers are written through
    // directly.
    for (StageProgress& stage : Settings::stageProgressArray)
        for (int colors = 2; colors <= 5; ++colors) {
            *stage.starsFor(colors) = 0;
            *stage.highScoreFor(colors) = 0;
        }
}
}  // namespace

void InfoCreditsSettingsController::start() {
    if (LBLVersion) LBLVersion->text = AppConfig::APP_VERSION;
    SetUpOptions();
}

engine::GameObject* InfoCreditsSettingsController::tabContent(int tab) const {
    switch (tab) {
        case TAB_SETTINGS: return SettingsTab;
        case TAB_INFO: return InfoTab;
        case TAB_CREDITS: return CreditsTab;
        default: return nullptr;
    }
}

// The first call reads the resting positions of all three tabs and later calls return the kept
// values. A tab without a rectangle keeps its initial value, and an index outside 0 to 2 gives a
// default position.
engine::Vec2 InfoCreditsSettingsController::tabRest(int tab) {
    // Taken before the first swipe moves anything: a rewound swipe leaves its tab aside.
    if (!restsKnown_) {
        for (int t = 0; t < 3; ++t)
            if (auto* r = rectOf(tabContent(t))) tabRest_[t] = r->anchoredPosition();
        restsKnown_ = true;
    }
    return tab >= 0 && tab < 3 ? tabRest_[tab] : engine::Vec2{};
}

void InfoCreditsSettingsController::pixelPerfect(bool on) { VantroUtils::PixelPerfectGUIOnOff(guiContainer, on); }

void InfoCreditsSettingsController::playAudio(const std::string& name) {
    if (gameController) gameController->playAudio("game", name, 1.0f);
}

ModalController* InfoCreditsSettingsController::dialog() const {
    // A dialog set on this panel wins over the game's own. The result may be null, so each use
    // tests it.
    if (modalDialog) return modalDialog;
    return gameDialog(gameController);
}

std::string InfoCreditsSettingsController::tr(const std::string& key) const { return gameController ? gameController->tr(key) : ""; }

void InfoCreditsSettingsController::setInfoCreditsVisible(bool visible) {
    isInfoCreditsVisibleVal = visible;
    if (gameController) gameController->overlayVisibilityChanged(visible);
}

// ---- Opening, closing, tabs ----

void InfoCreditsSettingsController::showInfoCreditsPanel(int newTabIndex) {
    // The same call works as a switch: on an open panel it closes it, whichever tab was asked for.
    if (isInfoCreditsVisibleVal) {
        hideInfoCreditsPanel(true);
        return;
    }
    // The music switch of the home screen changes the setting behind the panel's back.
    SetUpOptions();
    if (newTabIndex == TAB_SETTINGS) VantroUtils::RecordAnalyticsScreen(TAB_SCREENS[TAB_SETTINGS]);
    // With -1 the panel opens on the tab used last. That case and a request for the current tab
    // skip changeTab, so neither its swipe nor its sound is added to the opening.
    if (newTabIndex != -1 && newTabIndex != tabIndex)
        changeTab(newTabIndex);
    else
        pixelPerfect(tabIndex != TAB_INFO);  // the canvas may come from a screen that left it either way
    engine::GameObject* panel = &gameObject();
    if (auto* rect = rectOf(panel)) {
        auto& tw = engine().tweens();
        tw.killTarget(&rect->transform(), false);  // a slide-out still running must not close it again
        // A slide-out that was killed leaves the panel part of the way out, so it is put back to
        // its resting place first.
        rect->setAnchoredPosition({0, 0});
        // The panel is activated by the tween's start and not here, so it does not stand at its
        // resting place during the 0.1 second delay.
        engine::anchorPos(tw, *rect, {0, 0}, SLIDE_IN_SECONDS)
            ->from({0, SLIDE_IN_FROM_Y, 0, 0})
            .setDelay(SLIDE_IN_DELAY)
            .setEase(engine::Ease::OutBack)
            .onStart([panel] { panel->setActive(true); });
    } else {
        panel->setActive(true);
    }
    playAudio("menu_open");
    if (gameController) gameController->pausingScreenOpens();
    // Written directly, not through setInfoCreditsVisible; the controller has already been told by
    // pausingScreenOpens.
    isInfoCreditsVisibleVal = true;
}

void InfoCreditsSettingsController::hideInfoCreditsPanel(bool playSound) {
    if (!isInfoCreditsVisibleVal) return;
    if (auto* rect = rectOf(&gameObject())) {
        auto& tw = engine().tweens();
        tw.killTarget(&rect->transform(), false);  // a slide-in not started yet must not show it
        // The panel counts as visible, and the game stays paused, until the slide of 0.3 seconds
        // has completed.
        engine::anchorPos(tw, *rect, {0, SLIDE_OUT_TO_Y}, SLIDE_OUT_SECONDS)->onComplete([this] { deactivateInfoCredits(); });
    } else {
        deactivateInfoCredits();
    }
    if (playSound) playAudio("menu_close");
}

void InfoCreditsSettingsController::deactivateInfoCredits() {
    // On a panel that is not marked as visible this part is skipped, so the game's pause is left
    // as it is and only the object is reset and switched off.
    if (isInfoCreditsVisibleVal) {
        if (gameController) gameController->isContinuePaused = false;
        setInfoCreditsVisible(false);
    }
    if (auto* rect = rectOf(&gameObject())) rect->setAnchoredPosition({0, 0});
    gameObject().setActive(false);
    // The information tab may have turned this off, and the canvas is not left that way for the
    // next screen.
    pixelPerfect(true);
}

void InfoCreditsSettingsController::applyTabLook(int tab) {
    // Buttons and captions are paired in tab order, so the index of a pair is its tab number;
    // either half may be null.
    const std::array<std::pair<engine::Button*, engine::Text*>, 3> buttons{
        {{SettingsBTN, SettingsBTNCaption}, {InfoBTN, InfoBTNCaption}, {CreditsBTN, CreditsBTNCaption}}};
    for (int i = 0; i < 3; ++i) {
        const bool active = i == tab;
        if (buttons[i].first)
            if (auto* img = buttons[i].first->gameObject().getComponent<engine::Image>())
                img->color = active ? Constants::colorForActiveTab : Constants::colorForInActiveTab;
        if (buttons[i].second) buttons[i].second->color = active ? Constants::colorForLightBG : Constants::colorForDarkBG;
    }
    // Only the look and the active contents change here; the sound, the swipe and tabIndex are
    // left to changeTab.
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* content = tabContent(i)) content->setActive(i == tab);
}

void InfoCreditsSettingsController::changeTab(int newTabIndex) {
    // Checked before anything else, so a wrong number leaves the panel untouched and the arrays
    // indexed by tab stay in bounds.
    if (newTabIndex < TAB_SETTINGS || newTabIndex > TAB_CREDITS) {
        VantroUtils::MyLogger("info panel: no tab " + std::to_string(newTabIndex));
        return;
    }
    playAudio("swipe");
    // Needs the old tabIndex, which is overwritten further down: from 0 to 2 gives 1, while going
    // back or choosing the same tab gives -1.
    const int direction = newTabIndex > tabIndex ? 1 : -1;
    tabRest(newTabIndex);  // before anything moves
    applyTabLook(newTabIndex);
    pixelPerfect(newTabIndex != TAB_INFO);
    // Comes after applyTabLook, so the content is already active when it starts to move.
    tabSwipeAnimation(tabContent(newTabIndex), direction);
    tabIndex = newTabIndex;
    VantroUtils::RecordAnalyticsScreen(TAB_SCREENS[newTabIndex]);
}

// The target is held at the last tab, so calling this on credits runs changeTab for credits again,
// with its swipe and sound; previousTab does the same at settings.
void InfoCreditsSettingsController::nextTab() { changeTab(tabIndex < TAB_CREDITS ? tabIndex + 1 : TAB_CREDITS); }

void InfoCreditsSettingsController::previousTab() { changeTab(tabIndex > TAB_SETTINGS ? tabIndex - 1 : TAB_SETTINGS); }

void InfoCreditsSettingsController::tabSwipeAnimation(engine::GameObject* gObj, int direction) {
    // The object is matched against the three tabs to find where its swipe must end; one that is
    // none of them ends at the default position.
    engine::Vec2 rest{};
    for (int tab = 0; tab < 3; ++tab)
        if (tabContent(tab) == gObj) rest = tabRest(tab);
    swipeTabIn(engine().tweens(), rectOf(gObj), TAB_SWIPE_ANIM, direction, rest);
}

// ---- Settings tab ----

engine::Toggle* InfoCreditsSettingsController::rowToggle(int row) const {
    // Rows are the children of the settings tab in order, and each carries its toggle on its first
    // child. A missing tab, row, child or component gives null, so a different layout is passed
    // over quietly.
    if (!SettingsTab || row < 0 || row >= SettingsTab->transform().childCount()) return nullptr;
    engine::Transform* rowObject = SettingsTab->transform().child(row);
    if (rowObject->childCount() == 0) return nullptr;
    return rowObject->child(0)->gameObject().getComponent<engine::Toggle>();
}

void InfoCreditsSettingsController::SetUpOptions() {
    // Setting a toggle can set off its change handler, which would flip the very setting being
    // shown. The handlers return at once while this flag is up.
    updatingToggleUI = true;
    // The order must be that of the rows in the scene: music in row 0, voice messages in row 1,
    // sounds in row 2.
    const bool values[] = {Settings::playBackgroundMusic, Settings::playVoiceMessages, Settings::playSoundsMusic};
    for (int row = 0; row < 3; ++row)
        if (engine::Toggle* t = rowToggle(row)) t->setIsOn(values[row]);
    updatingToggleUI = false;
    markCurrentLanguage();
}

void InfoCreditsSettingsController::markCurrentLanguage() {
    engine::Transform* buttons = SettingsTab ? SettingsTab->transform().find("LanguageButtons") : nullptr;
    if (!buttons) return;
    // Stored codes are in lower case ("zh-cn"); the buttons are named as the tables are.
    auto same = [](const std::string& a, const std::string& b) {
        // The sizes are compared first because this form of std::equal reads as many characters
        // from b as a has.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // Cast to unsigned char because std::tolower is undefined for negative values
                   // other than EOF, which a plain char can hold.
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (engine::Transform* t : buttons->children()) {
        auto* image = t->gameObject().getComponent<engine::Image>();
        engine::Transform* caption = t->find("Text");
        if (image)
            buttonlook::show(*image, caption ? caption->gameObject().getComponent<engine::Text>() : nullptr,
                             same(t->gameObject().name(), Settings::currentLangCode));
    }
}

void InfoCreditsSettingsController::BackgroundMusicOnOff() {
    if (updatingToggleUI) return;
    playAudio("menuitem_selected");
    // The switching is left to the game's menu handler, unlike the voice messages below, which are
    // switched right here.
    if (gameController) gameController->gameMenuClick("musiconoffBTN");
}

void InfoCreditsSettingsController::VoiceMessagesOnOff() {
    if (updatingToggleUI) return;
    playAudio("menuitem_selected");
    // Flips the stored value without reading the toggle, so the two agree only if they agreed
    // before; SetUpOptions sees to that when the panel opens.
    Settings::playVoiceMessages = !Settings::playVoiceMessages;
}

void InfoCreditsSettingsController::AllSoundsOnOff() {
    if (updatingToggleUI) return;
    // Switched first, so the click is heard only when the sounds come on.
    if (gameController) gameController->gameMenuClick("allSoundsMusicOnOff");
    playAudio("menuitem_selected");
    // The home screen's sounds button shows the switch too.
    if (gameController) gameController->setMusicImage();
}

void InfoCreditsSettingsController::SwitchLang(engine::GameObject* langID) {
    if (!langID) return;
    playAudio("menuitem_selected");
    if (gameController && gameController->translator) gameController->translator->SwitchLanguage(langID->name());
    // Stored exactly as the button is named, even when there is no translator to switch. It must
    // precede the marking, which compares the buttons with this value and ignores case.
    Settings::currentLangCode = langID->name();
    markCurrentLanguage();
}

void InfoCreditsSettingsController::resetFreeplayHighScores() {
    // Both resets share one dialog id; the last argument, "freeplay" here and "story" below, tells
    // ModalResult which results to clear. Nothing is cleared before the answer.
    if (ModalController* m = dialog())
        m->ShowModalYesNo(
            "RESET_HIGHSCORES", ModalButtonsType::YESNO, tr("CODE.SETTINGS.RESET.FREEPLAY"),
            [this](const std::string& i, const std::string& b, const std::string& p) { ModalResult(i, b, p); }, "freeplay");
}

void InfoCreditsSettingsController::resetStoryModeHighScores() {
    if (ModalController* m = dialog())
        m->ShowModalYesNo(
            "RESET_HIGHSCORES", ModalButtonsType::YESNO, tr("CODE.SETTINGS.RESET.STORY"),
            [this](const std::string& i, const std::string& b, const std::string& p) { ModalResult(i, b, p); }, "story");
}

void InfoCreditsSettingsController::ModalResult(const std::string& id, const std::string& btn, const std::string& param) {
    if (id == "RESET_HIGHSCORES" && btn == "YES") {
        if (param == "freeplay") {
            Settings::highScoreValue = 0;
            // The level goes back to 1, while the score goes to 0. The two texts are refreshed
            // after both values are written.
            Settings::highLevelValue = 1;
            if (gameController) {
                gameController->updateHighScoreText();
                gameController->updateLevelText();
            }
        } else if (param == "story") {
            clearStoryResults();
        }
    }
    // Every answer closes the dialog, a refusal or an unknown id included.
    if (ModalController* m = dialog()) m->CloseModalYesNo();
}

// ---- Information tab ----

void InfoCreditsSettingsController::creditsButtons(engine::GameObject* btn) {
    if (!btn) return;
    // The name of the button's object picks the action, so renaming it in the scene cuts the link;
    // a name not listed does nothing.
    const std::string& name = btn->name();
    if (name == "Rate")
        VantroUtils::rateInAppStore();
    else if (name == "Share")
        VantroUtils::shareSocial("", "", "", "", nullptr);
    else if (name == "HomePage")
        VantroUtils::visitHomePage();
    else if (name == "Privacy")
        VantroUtils::visitPrivacyPolicy();
    else if (name == "Feedback")
        VantroUtils::emailFeedback();
}
