// Opening and closing the leaderboards screen, its tabs, the filter panel, the manual
// refresh and the two share buttons.
#include "online/LeaderBoardsController.h"

#include "engine/Engine.h"
#include "engine/Lookup.h"
#include "engine/TweenShortcuts.h"
#include "game/GameControllerScript.h"
#include "l10n/FormatText.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "themes/Constants.h"
#include "ui/TabSwipe.h"

#include <array>

namespace {
// Drives a full-screen panel with tweens: each open or close first kills the tween running on that
// panel, then starts a slide whose callback does the real work. Opening ends in
// ActivateLeaderBoard and closing in deactivateLeaderBoards, while the filter panel goes through
// its own load and hide methods. Panels without a rect take the same steps at once, with no slide.
// Tab changes, applied filters and manual refreshes meet in UpdateCurrentLeaderBoard, which works
// from the shared tabIndex and filter fields. Sound, translation and pause requests pass through
// gameController and are skipped when it is null.
constexpr float SLIDE_IN_SECONDS = 0.5f, SLIDE_IN_DELAY = 0.1f, SLIDE_OUT_SECONDS = 0.3f, SLIDE_OUT_DELAY = 0.5f;
constexpr float PANEL_SECONDS = 0.5f, PANEL_DELAY = 0.1f;

using engine::rectOf;

using engine::childAt;

// The toggles of one filter group, in enumeration order.
std::array<engine::Toggle*, 4> groupToggles(engine::GameObject* group) {
    // Slots start out null and a missing child leaves its slot null, so the later toggles keep the
    // index that matches their enumeration value.
    std::array<engine::Toggle*, 4> out{};
    for (size_t i = 0; i < out.size(); ++i)
        if (engine::GameObject* o = childAt(group, static_cast<int>(i))) out[i] = o->getComponent<engine::Toggle>();
    return out;
}

// The lowest index that is on wins, and null slots are skipped. Off, off, on, off gives 2; with
// none on, the fallback comes back, so a caller can pass the value it already has.
int firstOn(const std::array<engine::Toggle*, 4>& toggles, int fallback) {
    for (size_t i = 0; i < toggles.size(); ++i)
        if (toggles[i] && toggles[i]->isOn()) return static_cast<int>(i);
    return fallback;
}
}  // namespace

void LeaderBoardsController::awake() { playerProfile = PlayerProfile("local", "", "", 0, 0, 0, 0, "", ""); }

// Takes over the stored filters, so the panel and the first download begin with the last applied
// choice. OnFiltersApplyButton writes them back.
void LeaderBoardsController::start() {
    currentDateFilter = Settings::LBFiltersDate;
    currentOSFilter = Settings::LBFiltersOS;
}

// Without a controller the key itself is returned, so callers always have some text to show.
std::string LeaderBoardsController::tr(const std::string& key) const { return gameController ? gameController->tr(key) : key; }

void LeaderBoardsController::playAudio(const std::string& name) {
    if (gameController) gameController->playAudio("game", name, 1.0f);
}

// Takes a translation key, not finished text, since it translates the argument itself.
void LeaderBoardsController::showMessageInfo(const std::string& key) {
    if (gameController) gameController->showMessageInfo(tr(key), MESSAGE_SECONDS);
}

void LeaderBoardsController::showLoadingSpinner() {
    if (gameController) gameController->ShowLoadingSpinner(true);
}

void LeaderBoardsController::closeLoadingSpinner() {
    if (gameController) gameController->CloseLoadingSpinner();
}

void LeaderBoardsController::setLeaderBoardsVisible(bool visible) {
    // Set before the controller is told, so that a call to isOverlayVisible() from inside the
    // notification already gets the new state.
    isLeaderBoardsVisibleVal = visible;
    if (gameController) gameController->overlayVisibilityChanged(visible);
}

// ---- Opening and closing ----

void LeaderBoardsController::showLeaderBoards() {
    // The same call works as a toggle. The flag stays true until a slide-out has finished, so a
    // call during that slide lands here as well.
    if (isLeaderBoardsVisibleVal) {
        hideLeaderBoards(true);
        return;
    }
    VantroUtils::RecordAnalyticsScreen("MENU: LEADERBOARDS");
    if (auto* panel = rectOf(LeaderBoardsHUD)) {
        auto& tw = engine().tweens();
        tw.killTarget(&panel->transform(), false);  // a slide-out still running must not close it again
        // A killed slide can leave the panel partway, so it is put back at its resting place
        // before the new slide is set up.
        panel->setAnchoredPosition({0, 0});
        // The slide begins 0.1 s after the press and lasts 0.5 s. ActivateLeaderBoard, and with it
        // the player check, runs when the movement starts, not at the press.
        engine::anchorPos(tw, *panel, {0, 0}, SLIDE_IN_SECONDS)
            ->from({0, SLIDE_IN_FROM_Y, 0, 0})
            .setDelay(SLIDE_IN_DELAY)
            .setEase(engine::Ease::OutBack)
            .onStart([this] { ActivateLeaderBoard(); });
        // The screen is there from the press on, even before the slide starts moving it.
        LeaderBoardsHUD->setActive(true);
    } else {
        ActivateLeaderBoard();
    }
    playAudio("menu_open");
    if (gameController) gameController->pausingScreenOpens();
    setLeaderBoardsVisible(true);
}

void LeaderBoardsController::ActivateLeaderBoard() {
    if (LeaderBoardsHUD) LeaderBoardsHUD->setActive(true);
    CheckCurrentPlayer();
}

void LeaderBoardsController::hideLeaderBoards(bool playSound) {
    // An open login panel blocks closing, so it has to be dismissed first; backKey follows that
    // order.
    if (!isLeaderBoardsVisibleVal || isLoginPanelOpen()) return;
    if (auto* panel = rectOf(LeaderBoardsHUD)) {
        auto& tw = engine().tweens();
        tw.killTarget(&panel->transform(), false);
        // The screen is really closed 0.8 s after the call: 0.5 s of delay plus 0.3 s of slide.
        // Until then the visible flag stays true, and the overlay counts as shown.
        engine::anchorPos(tw, *panel, {0, SLIDE_OUT_TO_Y}, SLIDE_OUT_SECONDS)->setDelay(SLIDE_OUT_DELAY).onComplete([this] {
            deactivateLeaderBoards();
        });
    } else {
        deactivateLeaderBoards();
    }
    if (playSound) playAudio("menu_close");
}

void LeaderBoardsController::deactivateLeaderBoards() {
    // Tested before the next line clears the flag. When the screen was already hidden,
    // isContinuePaused is left alone.
    if (isLeaderBoardsVisibleVal && gameController) gameController->isContinuePaused = false;
    setLeaderBoardsVisible(false);
    if (auto* panel = rectOf(LeaderBoardsHUD)) panel->setAnchoredPosition({0, 0});
    if (LeaderBoardsHUD) LeaderBoardsHUD->setActive(false);
}

void LeaderBoardsController::backKey() {
    if (isFiltersPanelOpen())
        OnFiltersButton();
    else if (isLoginPanelOpen())
        OnLoginBtnClick();
    else
        hideLeaderBoards(true);
}

// ---- Tabs ----

void LeaderBoardsController::changeTab(int newTabIndex) {
    const std::array<std::pair<engine::Button*, engine::Text*>, 3> tabs{
        {{TopScores_Button, TopScores_Caption}, {Richest_Button, Richest_Caption}, {TopPlayers_Button, TopPlayers_Caption}}};
    // All three tabs are reset first, so the highlight below needs no knowledge of which tab was
    // active before.
    for (auto& [button, caption] : tabs) {
        if (button)
            if (auto* img = button->gameObject().getComponent<engine::Image>()) img->color = Constants::colorForInActiveTab;
        if (caption) caption->color = Constants::colorForDarkBG;
    }
    playAudio("swipe");
    if (newTabIndex >= 0 && newTabIndex <= 2) {
        auto& [button, caption] = tabs[static_cast<size_t>(newTabIndex)];
        if (button)
            if (auto* img = button->gameObject().getComponent<engine::Image>()) img->color = Constants::colorForActiveTab;
        if (caption) caption->color = Constants::colorForLightBG;
        // Must be stored before the updates below, because currentType() derives the ranking from
        // it. An index outside 0 to 2 keeps the previous value.
        tabIndex = newTabIndex;
    }
    UpdateCurrentLeaderBoard(false);
    UpdateBestPlayersForCurrentLB();
    UpdateUserInfoAcrossTabs();
}

void LeaderBoardsController::nextTab() {
    // The tabs don't wrap around: at the last one the call does nothing, without sound or
    // animation. previousTab does the same at index 0.
    if (tabIndex >= 2) return;
    changeTab(tabIndex + 1);
    tabSwipeAnimation(TopScores_Contents, 1);
}

void LeaderBoardsController::previousTab() {
    if (tabIndex <= 0) return;
    changeTab(tabIndex - 1);
    tabSwipeAnimation(TopScores_Contents, -1);
}

void LeaderBoardsController::tabSwipeAnimation(engine::GameObject* gObj, int direction) {
    swipeTabIn(engine().tweens(), rectOf(gObj), TAB_SWIPE_ANIM, direction);
}

// ---- Filters ----

bool LeaderBoardsController::isFiltersPanelOpen() const { return FiltersPanel && FiltersPanel->activeSelf(); }

void LeaderBoardsController::OnFiltersButton() {
    if (isLoginPanelOpen()) return;
    auto* panel = rectOf(FiltersPanel);
    auto& tw = engine().tweens();
    // Closing this way drops the toggle changes, since only OnFiltersApplyButton reads them. The
    // panel stays active through the 0.1 s delay and 0.5 s slide, so it still counts as open until
    // the callback hides it.
    if (isFiltersPanelOpen()) {
        playAudio("menu_close");
        if (!panel) {
            HideFilterSettingsUINORefresh();
            return;
        }
        tw.killTarget(&panel->transform(), false);
        engine::anchorPos(tw, *panel, {0, PANEL_HIDDEN_Y}, PANEL_SECONDS)
            ->setDelay(PANEL_DELAY)
            .setEase(engine::Ease::InBack)
            .onComplete([this] { HideFilterSettingsUINORefresh(); });
    } else {
        playAudio("menu_open");
        if (!panel) {
            LoadFilterSettingsUIAndActivate();
            return;
        }
        tw.killTarget(&panel->transform(), false);
        const engine::Vec2 rest{0, FILTERS_REST_Y};
        // The slide ends here. Its start is given separately through from(), so the resting place
        // has to be set whatever position a killed slide left behind.
        panel->setAnchoredPosition(rest);
        engine::anchorPos(tw, *panel, rest, PANEL_SECONDS)
            ->from({0, PANEL_HIDDEN_Y, 0, 0})
            .setDelay(PANEL_DELAY)
            .setEase(engine::Ease::OutBack)
            .onStart([this] { LoadFilterSettingsUIAndActivate(); });
        // Open from the press on: a second press in the delay closes it again.
        FiltersPanel->setActive(true);
    }
}

void LeaderBoardsController::LoadFilterSettingsUIAndActivate() {
    if (!FiltersPanel) return;
    FiltersPanel->setActive(true);
    // The panel's child order matters: child 0 holds the period toggles and child 1 the platform
    // toggles. OnFiltersApplyButton reads them by the same positions.
    const auto periods = groupToggles(childAt(FiltersPanel, 0));
    const auto platforms = groupToggles(childAt(FiltersPanel, 1));
    const int date = static_cast<int>(currentDateFilter), os = static_cast<int>(currentOSFilter);
    // The filter values come from the settings, so they are range-checked before they index the
    // array; one outside 0 to 3 switches nothing on.
    if (date >= 0 && date < 4 && periods[static_cast<size_t>(date)]) periods[static_cast<size_t>(date)]->setIsOn(true);
    if (os >= 0 && os < 4 && platforms[static_cast<size_t>(os)]) platforms[static_cast<size_t>(os)]->setIsOn(true);
}

void LeaderBoardsController::OnFiltersApplyButton() {
    // The toggles are read at the press, before the panel slides away. If no toggle of a group is
    // on, that filter keeps its current value.
    currentDateFilter =
        static_cast<LeaderBoardFiltersDate>(firstOn(groupToggles(childAt(FiltersPanel, 0)), static_cast<int>(currentDateFilter)));
    currentOSFilter = static_cast<LeaderBoardFiltersOS>(firstOn(groupToggles(childAt(FiltersPanel, 1)), static_cast<int>(currentOSFilter)));
    Settings::LBFiltersDate = currentDateFilter;
    Settings::LBFiltersOS = currentOSFilter;
    auto* panel = rectOf(FiltersPanel);
    if (!panel) {
        HideFilterSettingsUIAndRefresh();
        return;
    }
    auto& tw = engine().tweens();
    tw.killTarget(&panel->transform(), false);
    // The new filters are already stored, but the boards are emptied and reloaded only after the
    // slide, 0.6 s later.
    engine::anchorPos(tw, *panel, {0, PANEL_HIDDEN_Y}, PANEL_SECONDS)
        ->setDelay(PANEL_DELAY)
        .setEase(engine::Ease::InBack)
        .onComplete([this] { HideFilterSettingsUIAndRefresh(); });
}

void LeaderBoardsController::HideFilterSettingsUIAndRefresh() {
    // Every board is emptied, not just the one on screen, because rows fetched under the old
    // filters would otherwise remain in the other tabs. Only the current tab is then asked to
    // refresh.
    leaderBoards.EmptyAllLeaderboards();
    HideFilterSettingsUINORefresh();
    UpdateCurrentLeaderBoard(true);
}

void LeaderBoardsController::HideFilterSettingsUINORefresh() {
    // The closing slide ends at the hidden position, so the panel is returned to its resting place
    // for the next opening.
    if (auto* panel = rectOf(FiltersPanel)) panel->setAnchoredPosition({0, FILTERS_REST_Y});
    if (FiltersPanel) FiltersPanel->setActive(false);
}

// ---- Refresh and sharing ----

void LeaderBoardsController::OnRefreshBTNClick() {
    const float now = engine().time().realtimeSinceStartup();
    // After a refresh at 12 s, a press at 17 s is still ignored, since the difference equals the
    // limit, and one at 17.5 s goes through. Ignored presses don't restart the wait. The stored
    // time begins at 0, so presses in the first 5 s after startup are ignored too.
    if (now - timeLastManualRefresh <= MANUAL_REFRESH_SECONDS) return;
    leaderBoards.EmptyAllLeaderboards();
    UpdateCurrentLeaderBoard(true);
    timeLastManualRefresh = now;
}

// The ": {0}" is added after translation, so the translated labels need no placeholder of their
// own. Both share texts use these four lines.
std::string LeaderBoardsController::totalsText(const PlayerProfile& p) const {
    return formatText(tr("CODE.LEADERBOARD.HIGHSCORE") + ": {0}", {static_cast<long long>(p.highscore)}) + "\n" +
           formatText(tr("CODE.LEADERBOARD.GEMS") + ": {0}", {static_cast<long long>(p.gems)}) + "\n" +
           formatText(tr("CODE.LEADERBOARD.GAMESPLAYED") + ": {0}", {static_cast<long long>(p.gamesPlayed)}) + "\n" +
           formatText(tr("CODE.LEADERBOARD.TIMEPLAYED") + ": {0}", {GetPlayTimeAsString(p.playTime)});
}

void LeaderBoardsController::OnInviteFriendsBTNClick() {
    // Brings the profile up to date before totalsText reads the numbers from it.
    playerProfile.UpdateLocalProfile();
    const std::string appName = tr("CODE.APPNAME");
    const std::string description = formatText(tr("CODE.LEADERBOARD.INVITE.MYSCORE"), {appName}) + "\n\n" + totalsText(playerProfile) +
                                    "\n\n" + formatText(tr("CODE.LEADERBOARD.INVITE.GETGAME"), {appName});
    if (shareSocialHook)
        shareSocialHook(tr("CODE.LEADERBOARD.INVITE.FRIENDS"), description, "");
    else
        VantroUtils::MyLogger("share: not available here");
}

void LeaderBoardsController::OnShareBTNClick() {
    // Runs before the message is built, because PostScreenshot receives finished text and doesn't
    // look at the profile again.
    playerProfile.UpdateLocalProfile();
    const std::string appName = tr("CODE.APPNAME");
    const std::string message = tr("CODE.LEADERBOARD.SCREENSHARE.MSG") + " " +
                                formatText(tr("CODE.LEADERBOARD.INVITE.GETGAME"), {appName}) + "\n" + totalsText(playerProfile) + "\n" +
                                appName + ":\n" + shareLink;
    startRoutine(PostScreenshot(tr("CODE.LEADERBOARD.SCREENSHARE.TIT"), message));
}

// The strings are taken by value on purpose: the routine is suspended for a frame, by which time
// the caller's temporaries are gone and references to them would dangle.
engine::Routine LeaderBoardsController::PostScreenshot(std::string title, std::string message) {
    // The frame with the board on it is drawn first; the engine has no capture to hand over,
    // so the text is shared with the link alone.
    co_await engine::nextFrame();
    if (shareSocialHook)
        shareSocialHook(title, message, shareLink);
    else
        VantroUtils::MyLogger("share: not available here");
}
