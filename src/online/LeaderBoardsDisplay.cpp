// Downloading a ranking and showing it: the podium for places 1 to 3, the list for the rest,
// the not-available box, and the user-info strip above the tabs.
#include "online/LeaderBoardsController.h"
#include "protocol/MessagePacking.h"
#include "protocol/Replay.h"

#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Lookup.h"
#include "engine/TweenShortcuts.h"
#include "game/GameControllerScript.h"
#include "l10n/FormatText.h"
#include "progress/VantroUtils.h"
#include "protocol/ServerMessages.h"
#include "protocol/UserNames.h"
#include "themes/Constants.h"

#include <algorithm>
#include <cctype>

namespace {
// The slide shared by the list rows: each waits ROW_SLIDE_DELAY, then takes ROW_SLIDE_SECONDS to
// reach its place.
constexpr float ROW_SLIDE_SECONDS = 1.0f, ROW_SLIDE_DELAY = 0.1f;
// Rows are made just above the list's top edge and drop into their places.
constexpr float ROW_CREATED_Y = LeaderBoardsController::ROW_FIRST_DROP - LeaderBoardsController::ROW_HEIGHT / 2;

using engine::childAt;

using engine::textOf;

// Writes only when textOf finds a Text, so a layout that lacks a label just goes without it.
void setText(engine::GameObject* o, const std::string& value) {
    if (engine::Text* t = textOf(o)) t->text = value;
}

// Switches the Image component alone; the object itself is not switched off. A null object or one
// with no Image is passed over.
void setImageEnabled(engine::GameObject* o, bool on) {
    if (auto* img = o ? o->getComponent<engine::Image>() : nullptr) img->setEnabled(on);
}

// The value a ranking orders its rows by.
long long rankedValue(const PlayerProfile& p, LeaderBoardTypes type) {
    // Must name the field the rows show for each type, since sharedPlace counts with it: gems for
    // the richest, gamesPlayed (not playTime) for the top players, highscore otherwise.
    switch (type) {
        case LeaderBoardTypes::LBTYPES_RICHEST: return p.gems;
        case LeaderBoardTypes::LBTYPES_TOPPLAYERS: return p.gamesPlayed;
        default: return p.highscore;
    }
}

// Equal values share a place: 1 + the rows with a higher value, as the server counts places.
int sharedPlace(const std::vector<PlayerProfile>& players, size_t index, LeaderBoardTypes type) {
    // Counts over the whole array, so it does not rely on the rows being sorted: values 900, 700,
    // 700, 500 give places 1, 2, 2, 4. One call walks all rows, so numbering a full list costs
    // about rows times rows.
    const long long value = rankedValue(players[index], type);
    return 1 + static_cast<int>(
                   std::count_if(players.begin(), players.end(), [&](const PlayerProfile& p) { return rankedValue(p, type) > value; }));
}

std::string upper(std::string s) {
    // std::toupper is undefined for a negative char other than EOF, hence the step through
    // unsigned char. It works byte by byte, which is enough for the ASCII words wireWord returns.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}
}  // namespace

// Both download routines can wait on the result and read error() without asking first whether a
// server is set.
std::shared_ptr<engine::HttpRequest> LeaderBoardsController::send(const std::string& url, size_t replyLimit) {
    if (serverHost.empty()) VantroUtils::MyLogger("online: no game server is set (--server)");
    // An empty URL comes back failed at once, and the caller's failure path runs.
    return engine().http().get(serverHost.empty() ? std::string() : url, replyLimit);
}

std::string LeaderBoardsController::BuildURLForLBUpdate(LeaderBoardTypes lbtype) {
    // The message below carries playerProfile, so the totals must be read from Settings before it
    // is built.
    playerProfile.UpdateLocalProfile();
    const std::string period = wireWord(currentDateFilter), os = wireWord(currentOSFilter);
    // Besides building the URL, this writes the filter caption: the period goes through a text
    // key, "week" giving CODE.LEADERBOARD.PERIOD.WEEK, while a single platform is shown as its
    // request word, such as "ios".
    if (FiltersLBL)
        FiltersLBL->text = tr("CODE.LEADERBOARD.PERIOD." + upper(period)) + ", " + (os == "all" ? tr("CODE.LEADERBOARD.ALL") : os);
    return online::buildRequestUrl(serverHost, online::LEADERBOARD_ENDPOINT,
                                   online::leaderBoardMessage(lbtype, currentOSFilter, currentDateFilter, playerProfile, applicationId),
                                   applicationId);
}

// Returns without waiting for the reply; the board and the screen change later, inside the
// routine.
void LeaderBoardsController::DownloadAndUpdateLeaderBoard(const std::string& urlToBackend, LeaderBoardTypes lbtype) {
    startRoutine(DownloadLeaderBoard(urlToBackend, lbtype));
}

// The URL is taken by value because the coroutine outlives the call: a reference to the caller's
// temporary would dangle after the first wait. lbtype is fixed here too, so the reply goes to the
// ranking it was asked for even when another tab is chosen meanwhile, whereas the redraw follows
// currentType().
engine::Routine LeaderBoardsController::DownloadLeaderBoard(std::string urlToBackend, LeaderBoardTypes lbtype) {
    showLoadingSpinner();
    auto request = send(urlToBackend, online::LEADERBOARD_REPLY_LIMIT);
    co_await engine::waitFor(request);
    bool kept = false;
    // A request can succeed and still bring a refusal, the bare word "error". Either kind of
    // failure leaves the stored rows untouched.
    if (request->error().empty() && request->text() != "error")
        kept = true;
    else
        VantroUtils::MyLogger("lb error: " + (request->error().empty() ? request->text() : request->error()));
    closeLoadingSpinner();
    if (kept) {
        // The rows go into the board first, because UpdateCurrentLeaderBoardUI draws from the
        // board and not from the reply.
        leaderBoards.UpdateLeaderBoard(request->text(), lbtype);
        ShowHideUILBPanels(true);
        UpdateCurrentLeaderBoardUI();
    } else if (NotAvailableInfo) {
        // UpdateCurrentLeaderBoard has already opened the box before the download, so only its
        // wait text is replaced.
        setText(childAt(NotAvailableInfo, 0), tr("CODE.LEADERBOARD.CONNECTIONERROR") + "\n" + tr("CODE.LEADERBOARD.CONNECTINTERNET"));
    }
}

void LeaderBoardsController::ShowHideUILBPanels(bool show) {
    // The panels and the box take turns: one side is switched on exactly when the other is
    // switched off.
    if (TopScores_Contents) TopScores_Contents->setActive(show);
    if (BestPlayersAcrossTabs) BestPlayersAcrossTabs->setActive(show);
    if (NotAvailableInfo) NotAvailableInfo->setActive(!show);
    // Puts the wait text back as the box is hidden, so that the next download does not open with
    // an old connection error.
    if (show && NotAvailableInfo) setText(childAt(NotAvailableInfo, 0), tr("GUI.SPINNER.PLEASEWAIT"));
}

void LeaderBoardsController::UpdateCurrentLeaderBoard(bool refresh) {
    const LeaderBoardTypes type = currentType();
    // Rows already held are drawn again without a request. A board does not record the filters its
    // rows were fetched with, so after a filter change only refresh brings matching rows.
    if (leaderBoards.IsLeaderboardEmpty(type) || refresh) {
        ShowHideUILBPanels(false);
        DownloadAndUpdateLeaderBoard(BuildURLForLBUpdate(type), type);
    } else {
        UpdateCurrentLeaderBoardUI();
    }
}

MyLeaderBoard* LeaderBoardsController::GetCurrentLeaderBoardObj() { return leaderBoards.GetCurrentLeaderboard(currentType()); }

engine::GameObject* LeaderBoardsController::listContainer() const { return childAt(TopScores_Contents, 0); }

void LeaderBoardsController::UpdateCurrentLeaderBoardUI() {
    // Old rows go first, since new ones are made on each call and would otherwise pile up beside
    // them.
    engine::GameObject* list = listContainer();
    if (list)
        for (engine::Transform* row : list->transform().children()) scene().destroy(row->gameObject());
    // The podium comes before the strip: when the player stands on it, it sets
    // playerProfile.userName, which the strip then shows. Both run before the early returns, so
    // they are updated even when the list is missing.
    UpdateBestPlayersForCurrentLB();
    UpdateUserInfoAcrossTabs();
    const MyLeaderBoard* board = GetCurrentLeaderBoardObj();
    if (!board || !list) return;
    // ResultsCount is the number of rows less one: ten rows give n = 9, so the container gets nine
    // row heights plus the padding, and its y is set to minus that amount.
    const int n = board->ResultsCount();
    if (auto* r = list->getComponent<engine::RectTransform>()) {
        r->setSizeDelta({0, ROW_HEIGHT * static_cast<float>(n) + LIST_PADDING});
        r->setAnchoredPosition({0, -ROW_HEIGHT * static_cast<float>(n) - LIST_PADDING});
    }
    if (!board->playersArray || !LeaderBoardItemPrefab) return;
    const auto& players = *board->playersArray;
    auto& tw = engine().tweens();
    // Indexes 0 to 2 are on the podium, so the list starts with the fourth player; three players
    // or fewer make no rows.
    for (size_t k = 3; k < players.size(); ++k) {
        engine::GameObject& row = scene().instantiate(LeaderBoardItemPrefab, list->transform(), false);
        fillRow(row, players[k], sharedPlace(players, k, currentType()));
        if (auto* r = row.getComponent<engine::RectTransform>()) {
            r->setAnchoredPosition({0, ROW_CREATED_Y});
            // ROW_FIRST_DROP cancels out, because ROW_CREATED_Y contains it: the target is half a
            // row height below zero for k = 3, one and a half for k = 4, and so on. The rows share
            // one delay and duration, so they move together and the lower ones travel further.
            const float drop = ROW_FIRST_DROP + ROW_HEIGHT * static_cast<float>(k - 3);
            engine::anchorPosY(tw, *r, ROW_CREATED_Y - drop, ROW_SLIDE_SECONDS)->setDelay(ROW_SLIDE_DELAY).setEase(engine::Ease::OutBack);
        }
    }
}

void LeaderBoardsController::fillRow(engine::GameObject& row, const PlayerProfile& player, int place) {
    // Children are taken by position, so the prefab must keep this order: place (inside child 0),
    // name, platform icons, score, country.
    setText(childAt(childAt(&row, 0), 0), std::to_string(place));
    const bool own = isOwnAccount(player.login);
    if (engine::Text* name = textOf(childAt(&row, 1))) {
        name->text = player.userName;
        name->color = own ? Constants::colorForHighlightenBTN : Constants::colorDefaultHUDText;
    }
    setImageEnabled(&row, own);
    // UpdateLocalProfile does not set the public name, so the player's own row in a ranking
    // supplies it.
    if (own) playerProfile.userName = player.userName;
    SetOSActive(player.os, childAt(&row, 2));
    std::string score;
    // There is no default: a type outside the three leaves the score text empty.
    switch (currentType()) {
        case LeaderBoardTypes::LBTYPES_TOPSCORES:
            score = formatText(tr("CODE.LEADERBOARD.HIGHSCORE") + ": {0}", {static_cast<long long>(player.highscore)});
            if (player.proven) score += PROVEN_MARK;
            break;
        case LeaderBoardTypes::LBTYPES_RICHEST:
            score = formatText(tr("CODE.LEADERBOARD.GEMS") + ": {0}", {static_cast<long long>(player.gems)});
            break;
        case LeaderBoardTypes::LBTYPES_TOPPLAYERS:
            score = formatText(tr("CODE.LEADERBOARD.GAMESPLAYED") + ": {0}", {static_cast<long long>(player.gamesPlayed)}) + " | " +
                    formatText(tr("CODE.LEADERBOARD.TIMEPLAYED") + ": {0}", {GetPlayTimeAsString(player.playTime)});
            break;
    }
    setText(childAt(&row, 3), score);
    if (engine::GameObject* country = childAt(&row, 4)) {
        country->setActive(true);
        setText(country, player.country);
    }
}

// ---- Podium ----

void LeaderBoardsController::UpdateBestPlayersForCurrentLB() {
    // Clearing the three slots first keeps names of another ranking from staying when this one has
    // fewer than three rows.
    EmptyBestPlayers();
    const MyLeaderBoard* board = GetCurrentLeaderBoardObj();
    if (!board || board->isEmpty()) return;
    const auto& players = *board->playersArray;
    for (size_t i = 0; i < std::min<size_t>(3, players.size()); ++i) {
        const PlayerProfile& p = players[i];
        std::string score;
        switch (currentType()) {
            case LeaderBoardTypes::LBTYPES_TOPSCORES: score = std::to_string(p.highscore) + (p.proven ? PROVEN_MARK : ""); break;
            case LeaderBoardTypes::LBTYPES_RICHEST: score = std::to_string(p.gems); break;
            case LeaderBoardTypes::LBTYPES_TOPPLAYERS:
                score = std::to_string(p.gamesPlayed) + " | " + GetPlayTimeAsString(p.playTime);
                break;
        }
        // The slot follows the row's position, not sharedPlace: two equal leaders stand in slots 1
        // and 2 rather than both in slot 1.
        UpdateBestPlayers(p.os, static_cast<int>(i) + 1, p.userName, p.login, p.country, score);
        // Only a proven score has a game the server kept.
        const bool watchable = currentType() == LeaderBoardTypes::LBTYPES_TOPSCORES && p.proven;
        if (engine::GameObject* watch = childAt(childAt(BestPlayersAcrossTabs, static_cast<int>(i)), 5)) watch->setActive(watchable);
    }
}

void LeaderBoardsController::watchPodiumReplay(int place) {
    const MyLeaderBoard* board = GetCurrentLeaderBoardObj();
    // place counts from 1 and is checked against the rows held now; a slot with no row behind it
    // does nothing.
    if (!board || board->isEmpty() || place < 1 || static_cast<size_t>(place) > board->playersArray->size()) return;
    const PlayerProfile& p = (*board->playersArray)[static_cast<size_t>(place - 1)];
    if (!p.proven) return;
    // The login and score are copied into the routine, because a later reply replaces the row
    // vector and would leave p dangling.
    startRoutine(DownloadAndWatchReplay(p.login, p.highscore));
}

engine::Routine LeaderBoardsController::DownloadAndWatchReplay(std::string login, int score) {
    showLoadingSpinner();
    auto request = send(online::buildRequestUrl(serverHost, online::REPLAY_DOWNLOAD_ENDPOINT, online::replayQueryMessage(login, applicationId),
                                                applicationId),
                        online::REPLAY_REPLY_LIMIT);
    co_await engine::waitFor(request);
    closeLoadingSpinner();
    const online::ServerReply reply = online::acceptReply(request->error(), request->text(), online::ReplyPacking::Plain);
    std::optional<online::Replay> replay;
    if (reply.isJson()) {
        auto rpl = reply.json.find("rpl");
        // The type test comes before get, which throws on a value that is not a string. A missing,
        // mistyped or undecodable "rpl" leaves bytes empty.
        auto bytes = rpl != reply.json.end() && rpl->is_string() ? online::base64Decode(rpl->get<std::string>()) : std::nullopt;
        if (bytes) {
            auto decoded = online::decodeReplay(*bytes);
            // The replay must carry the score the row shows: with 1200 on the podium, a decoded
            // game of 1500 is turned down rather than passed off as that row's game.
            if (decoded && decoded.replay->score == score) replay = std::move(decoded.replay);
            else VantroUtils::MyLogger("lb replay: not the game behind the score shown" + (decoded ? std::string() : ": " + decoded.error));
        }
    }
    // A network failure, bad JSON, bad encoding and a differing score all meet here, so the player
    // gets one message and the rankings are not closed.
    if (!replay) {
        VantroUtils::MyLogger("lb replay: nothing to watch for this score");
        showMessageInfo("CODE.LEADERBOARD.NOREPLAY");
        co_return;
    }
    hideLeaderBoards(false);
    if (gameController) static_cast<OverlayHost&>(*gameController).watchReplay(*replay);
}

void LeaderBoardsController::UpdateBestPlayers(const std::string& ostype, int place, const std::string& userName, const std::string& userID,
                                               const std::string& country, const std::string& score) {
    // place runs from 1 and the slots from 0. Inside a slot the children are score, name, country
    // and platform icons, a different order from that of a list row in fillRow.
    engine::GameObject* slot = childAt(BestPlayersAcrossTabs, place - 1);
    if (!slot) return;
    setText(childAt(slot, 0), score);
    // An empty slot has no account, whatever the local login holds.
    const bool own = isOwnAccount(userID);
    if (engine::Text* name = textOf(childAt(slot, 1))) {
        name->text = userName;
        name->color = own ? Constants::colorForHighlightenBTN : Constants::colorDefaultHUDText;
    }
    // Slots are reused from one ranking to the next, so the image and the name colour are set for
    // both outcomes; otherwise a slot would keep the highlight of an earlier player.
    setImageEnabled(slot, own);
    if (own) playerProfile.userName = userName;
    if (engine::GameObject* c = childAt(slot, 2)) {
        c->setActive(true);
        setText(c, country);
    }
    SetOSActive(ostype, childAt(slot, 3));
}

void LeaderBoardsController::EmptyBestPlayers() {
    // The empty account name turns the highlight off and the empty platform hides the icons, so of
    // these fields only a score of 0 is left to read.
    for (int place = 1; place <= 3; ++place) UpdateBestPlayers("", place, "", "", "", "0");
}

void LeaderBoardsController::SetOSActive(const std::string& ostype, engine::GameObject* withChilds) {
    if (!withChilds) return;
    // The index of the icon to show: "ios" gives 1, so icons 0 and 2 go off. An empty platform
    // gives -1, which matches no index and hides all three, while an unknown word returns early
    // and leaves the icons as they were.
    int shown;
    if (ostype == "android")
        shown = 0;
    else if (ostype == "ios")
        shown = 1;
    else if (ostype == "windows")
        shown = 2;
    else if (ostype.empty())
        shown = -1;
    else
        return;
    for (int i = 0; i < 3; ++i)
        if (engine::GameObject* icon = childAt(withChilds, i)) icon->setActive(i == shown);
}

// ---- User-info strip ----

void LeaderBoardsController::UpdateUserInfoAcrossTabs() {
    // Runs even when there is no strip, because list rows filled after this compare their logins
    // with playerProfile.login.
    playerProfile.UpdateLocalProfile();
    if (!UserInfoAcrossTabs) return;
    if (engine::GameObject* login = VantroUtils::Find(UserInfoAcrossTabs, "LoginBtn", true))
        login->setActive(!playerProfile.isLoggedIn && sendsTotals());
    if (engine::Text* name = textOf(VantroUtils::Find(UserInfoAcrossTabs, "PlayerName", true))) {
        // Asked before the login state, so the "not sent" text wins over the nickname whether or
        // not the player is logged in; the login button above is hidden in the same case.
        if (!sendsTotals())
            name->text = tr("CODE.LEADERBOARD.SCORESNOTSENT");
        else if (playerProfile.isLoggedIn)
            name->text = formatText(tr("CODE.LEADERBOARD.YOUNICK") + ": {0} ({1})", {playerProfile.userName, playerProfile.login});
        else
            name->text = tr("CODE.LEADERBOARD.YOUNICK");
    }
    std::string score;
    switch (currentType()) {
        case LeaderBoardTypes::LBTYPES_TOPSCORES:
            score = formatText(tr("CODE.LEADERBOARD.YOURHIGHSCORE") + ": {0}", {static_cast<long long>(playerProfile.highscore)});
            break;
        case LeaderBoardTypes::LBTYPES_RICHEST:
            score = formatText(tr("CODE.LEADERBOARD.YOURGEMS") + ": {0}", {static_cast<long long>(playerProfile.gems)});
            break;
        case LeaderBoardTypes::LBTYPES_TOPPLAYERS:
            score = formatText(tr("CODE.LEADERBOARD.GAMESPLAYED") + ": {0}", {static_cast<long long>(playerProfile.gamesPlayed)}) + " | " +
                    tr("CODE.LEADERBOARD.TIMEPLAYED") + ": " + GetPlayTimeAsString(playerProfile.playTime);
            break;
    }
    setText(VantroUtils::Find(UserInfoAcrossTabs, "ScoreLabel", true), score);
    setText(childAt(childAt(UserInfoAcrossTabs, 0), 0), std::to_string(ownPlace()));
    UpdateUserOS(playerProfile.os);
}

// "?" stands for no account on either side: without that test, a row with the login "?" would be
// highlighted for a player who has none.
bool LeaderBoardsController::isOwnAccount(const std::string& login) const {
    // The server finds accounts by the folded name, so "ANN" is the account "ann".
    return !login.empty() && login != "?" && online::sameUserName(login, playerProfile.login);
}

int LeaderBoardsController::ownPlace() {
    // The player's own row, when listed, says where the account stands: the totals this
    // device sent may be lower than the account's.
    if (const MyLeaderBoard* board = GetCurrentLeaderBoardObj(); board && board->playersArray) {
        const auto& players = *board->playersArray;
        // Uses sharedPlace like the list, so the strip and the player's own row show the same
        // number.
        for (size_t k = 0; k < players.size(); ++k)
            if (isOwnAccount(players[k].login)) return sharedPlace(players, k, currentType());
    }
    // Reached when the player is not among the rows: the number is then the reply's "playerpos",
    // or 0 before a first reply.
    return leaderBoards.PlayerPlaceOnLeaderboard(currentType());
}

void LeaderBoardsController::UpdateUserOS(const std::string& osname) {
    engine::GameObject* os = UserInfoAcrossTabs ? VantroUtils::Find(UserInfoAcrossTabs, "OS", true) : nullptr;
    if (!os) return;
    // The names serve both to find the icons and to compare with osname, capitals included, unlike
    // the lower-case words SetOSActive takes. An osname that matches none hides all the icons
    // found.
    for (const char* name : {"Android", "iOS", "Windows"})
        if (engine::GameObject* icon = VantroUtils::Find(os, name, true)) icon->setActive(osname == name);
}

std::string LeaderBoardsController::GetPlayTimeAsString(int playTime) {
    // A negative time counts as 0 and gives 00:00'. Seconds left over are dropped: 7384 is 2
    // hours, 3 minutes and 4 seconds and gives 02:03'.
    const long long seconds = std::max(0, playTime);
    return formatText("{0:D2}:{1:D2}'", {(seconds / 3600) % 24, (seconds / 60) % 60});
}
