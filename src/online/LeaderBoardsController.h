// The leaderboards screen: three online rankings (top scores, richest, top players) with
// period and platform filters, a podium for places 1 to 3 and a list for the rest, and the
// player's account (the login and registration panel and the user-info strip above the tabs).
// Split by concern: LeaderBoardsController.cpp (opening, tabs, filters, refresh, sharing),
// LeaderBoardsDisplay.cpp (downloads, list, podium, strip), LeaderBoardsAccount.cpp (login,
// registration and their panel).
//
// The component sits on an object that stays active (so its start() runs when the scene
// starts); `LeaderBoardsHUD` is the sliding screen below it.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "engine/Widgets.h"
#include "game/Overlay.h"
#include "online/AccountMessages.h"
#include "online/MyLeaderBoards.h"
#include "online/PlayerProfile.h"
#include "progress/AppConfig.h"
#include "progress/LeaderBoardFilters.h"

#include <functional>
#include <string>

class GameControllerScript;

class LeaderBoardsController : public engine::Component, public Overlay {
public:
    static constexpr float SLIDE_IN_FROM_Y = -700, SLIDE_OUT_TO_Y = -1100;
    static constexpr float PANEL_HIDDEN_Y = -800, FILTERS_REST_Y = -180, LOGIN_REST_Y = -40, REGISTER_HIDDEN_X = 800;
    static constexpr float MANUAL_REFRESH_SECONDS = 5;  // real time between two manual refreshes
    static constexpr float MESSAGE_SECONDS = 0.7f;
    static constexpr float ROW_HEIGHT = 107, LIST_PADDING = 214, ROW_FIRST_DROP = 300;
    static constexpr int MIN_PASSWORD_LENGTH = 6;
    static constexpr const char* TAB_SWIPE_ANIM = "TopScores_SwipeAnim";
    static constexpr const char* DATA_MISSING_ID = "CREATEACCOUNTDATA_MISSING";
    /// After a score the server proved by playing its game again.
    static constexpr const char* PROVEN_MARK = " \u2714";

    // ---- Services set where the scene is assembled ----
    GameControllerScript* gameController = nullptr;
    std::string serverHost;  // "" when the game runs without a server: every request fails
    std::string hashSalt;    // never logged, never shown
    std::string applicationId = AppConfig::APP_ID;
    std::string shareLink;  // the store page the screenshot share names
    /// The share facility (title, description, link); empty: sharing is not there.
    std::function<void(const std::string&, const std::string&, const std::string&)> shareSocialHook;

    // ---- State ----
    int tabIndex = 0;
    LeaderBoardFiltersDate currentDateFilter = LeaderBoardFiltersDate::LBFILTER_OVERALL;
    LeaderBoardFiltersOS currentOSFilter = LeaderBoardFiltersOS::LBFILTER_ALL;
    float timeLastManualRefresh = 0;
    bool isLeaderBoardsVisibleVal = false;
    PlayerProfile playerProfile;
    MyLeaderBoards leaderBoards;

    // ---- Scene references ----
    engine::GameObject* LeaderBoardsHUD = nullptr;
    engine::Button* TopScores_Button = nullptr;
    engine::Button* Richest_Button = nullptr;
    engine::Button* TopPlayers_Button = nullptr;
    engine::Text* TopScores_Caption = nullptr;
    engine::Text* Richest_Caption = nullptr;
    engine::Text* TopPlayers_Caption = nullptr;
    engine::GameObject* FiltersPanel = nullptr;
    engine::Text* FiltersLBL = nullptr;
    engine::GameObject* TopScores_Contents = nullptr;
    engine::GameObject* BestPlayersAcrossTabs = nullptr;
    engine::GameObject* NotAvailableInfo = nullptr;
    engine::Prefab LeaderBoardItemPrefab;
    engine::GameObject* LoginRegisterPanel = nullptr;
    engine::GameObject* LoginPanel = nullptr;
    engine::GameObject* RegisterPanel = nullptr;
    engine::GameObject* UserInfoAcrossTabs = nullptr;

    bool isLeaderBoardsVisible() const { return isLeaderBoardsVisibleVal; }
    /// Also the game's pause: on while shown, and on hiding whatever the other overlays ask.
    void setLeaderBoardsVisible(bool visible);
    bool isOverlayVisible() const override { return isLeaderBoardsVisibleVal; }

    // ---- Opening and closing ----
    void showLeaderBoards();
    void hideLeaderBoards(bool playSound);
    void ActivateLeaderBoard();
    void deactivateLeaderBoards();
    /// The back key: the filters or the login panel first, then the screen.
    void backKey();

    // ---- Rankings (LeaderBoardsDisplay.cpp) ----
    std::string BuildURLForLBUpdate(LeaderBoardTypes lbtype);
    engine::Routine DownloadLeaderBoard(std::string urlToBackend, LeaderBoardTypes lbtype);
    void DownloadAndUpdateLeaderBoard(const std::string& urlToBackend, LeaderBoardTypes lbtype);
    void ShowHideUILBPanels(bool show);
    void UpdateCurrentLeaderBoard(bool refresh);
    void UpdateCurrentLeaderBoardUI();
    MyLeaderBoard* GetCurrentLeaderBoardObj();
    LeaderBoardTypes currentType() const { return static_cast<LeaderBoardTypes>(tabIndex); }
    void UpdateBestPlayersForCurrentLB();
    void UpdateBestPlayers(const std::string& ostype, int place, const std::string& userName, const std::string& userID,
                           const std::string& country, const std::string& score);
    void EmptyBestPlayers();
    static void SetOSActive(const std::string& ostype, engine::GameObject* withChilds);
    /// The game behind a proven podium score, downloaded and played in the game's scene.
    void watchPodiumReplay(int place);
    engine::Routine DownloadAndWatchReplay(std::string login, int score);
    /// The list container: child 0 of `TopScores_Contents`.
    engine::GameObject* listContainer() const;

    // ---- Tabs and filters ----
    void changeTab(int newTabIndex);
    void nextTab();
    void previousTab();
    void tabSwipeAnimation(engine::GameObject* gObj, int direction);
    void OnFiltersButton();
    void LoadFilterSettingsUIAndActivate();
    void OnFiltersApplyButton();
    void HideFilterSettingsUIAndRefresh();
    void HideFilterSettingsUINORefresh();
    bool isFiltersPanelOpen() const;

    // ---- Refresh and sharing ----
    void OnRefreshBTNClick();
    void OnInviteFriendsBTNClick();
    void OnShareBTNClick();
    engine::Routine PostScreenshot(std::string title, std::string message);

    // ---- Account (LeaderBoardsAccount.cpp) ----
    void CheckCurrentPlayer();
    engine::Routine TryToLoginPlayer(std::string urlToBackend);
    void RegisterNewPlayer();
    engine::Routine TryToCreatePlayerAccount(std::string urlToBackend);
    void OnLoginBtnClick();
    void LoginRegisterPanelActivate();
    void HideLoginRegisterPanel();
    void HideRegistrationPanel();
    void OnCheckToCreateAccount(bool value);
    void OnPasswordValueChange();
    void OnConfirmPasswordValueChange();
    void OnLoginRegisterButtonClick();
    void OnCancelLoginRegisterButtonClick() { OnLoginBtnClick(); }
    void OnPublicNameTextChanged(const std::string& text);
    void ModalResult(const std::string& id, const std::string& btn, const std::string& param);
    bool isLoginPanelOpen() const;
    /// Kept public names: only ASCII letters, digits, "_", "." and blanks.
    static std::string filterPublicName(const std::string& text);

    // ---- User-info strip ----
    void UpdateUserInfoAcrossTabs();
    void UpdateUserOS(const std::string& osname);
    /// Hours (0 to 23) and minutes of the duration, two digits each: "01:02'".
    static std::string GetPlayTimeAsString(int playTime);

protected:
    void awake() override;
    void start() override;

private:
    std::string tr(const std::string& key) const;
    void playAudio(const std::string& name);
    void showMessageInfo(const std::string& key);
    void showLoadingSpinner();
    void closeLoadingSpinner();
    /// The account endpoint with a packed message; "" when the game has no server.
    std::string accountUrl(const nlohmann::ordered_json& message) const;
    /// A GET that has failed already when there is no server to ask; a reply longer than
    /// `replyLimit` bytes fails.
    std::shared_ptr<engine::HttpRequest> send(const std::string& url, size_t replyLimit);
    void fillRow(engine::GameObject& row, const PlayerProfile& player, int place);
    /// Totals go to the server only with the integrity salt it checks them with.
    bool sendsTotals() const { return !hashSalt.empty(); }
    /// A row's account is the local player's (compared as the server compares user names).
    bool isOwnAccount(const std::string& login) const;
    /// The place the strip shows: the own row's in the current board, else the server's.
    int ownPlace();
    std::string totalsText(const PlayerProfile& player) const;
    engine::InputField* field(engine::GameObject* panel, const std::string& name) const;
    engine::Toggle* toggle(engine::GameObject* panel, const std::string& name) const;
    void colorPlaceholder(engine::GameObject* panel, const std::string& fieldName, engine::Color color);
    void showLoginCaption(bool registering);
};
