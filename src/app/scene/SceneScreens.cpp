/*
 * Passes the game core's requests on to the screen components that carry them out. The store,
 * results, spinner and menus are reached through object pointers on the controller, while the
 * dialog, info panel and leaderboards come from pointers held here. Either way a missing screen
 * turns the request into a no-op or a false, empty or null answer, so callers need no check of
 * their own. Builders reach the held pointers through SceneScreens::of, as buildModalDialog does.
 */
#include "app/scene/SceneScreens.h"

#include "game/GameControllerScript.h"
#include "online/LeaderBoardsController.h"
#include "progress/VantroUtils.h"
#include "ui/FreePlayController.h"
#include "ui/InfoCreditsSettingsController.h"
#include "ui/MainMenuController.h"
#include "ui/ModalController.h"
#include "ui/SpinnerController.h"
#include "ui/StageMenuController.h"
#include "ui/StoreController.h"
#include "ui/WonStarsScreen.h"

namespace {
// A null carrier and a carrier without the component both give null, so one test at the call
// covers both cases.
template <class Screen>
Screen* on(engine::GameObject* carrier) {
    return carrier ? carrier->getComponent<Screen>() : nullptr;
}
}  // namespace

// Repeated calls give the same instance, so pointers attached by earlier builders are kept.
SceneScreens& SceneScreens::of(GameControllerScript& game) {
    if (auto* screens = game.gameObject().getComponent<SceneScreens>()) return *screens;
    auto& screens = game.gameObject().addComponent<SceneScreens>();
    // Filled in before setScreens hands the object over, because showStore and the other lookups
    // dereference game without a test.
    screens.game = &game;
    game.setScreens(&screens);
    return screens;
}

// With no dialog attached the question is dropped and method is not called, so a caller waiting
// for an answer gets none.
void SceneScreens::showDialog(const std::string& id, ModalButtonsType buttons, const std::string& text, DialogResultMethod method,
                              const std::string& param) {
    if (dialog) dialog->ShowModalYesNo(id, buttons, text, std::move(method), param);
}
void SceneScreens::closeDialog() {
    if (dialog) dialog->CloseModalYesNo();
}
bool SceneScreens::isDialogVisible() const { return dialog && dialog->isModalVisible(); }
void SceneScreens::dialogBackKey() {
    if (dialog) dialog->closeOrClickNO();
}
std::string SceneScreens::dialogId() const { return dialog ? dialog->messageID : ""; }
// This is the panel, not the full-screen backdrop around it: buildModalDialog puts the
// ModalController on the panel.
engine::GameObject* SceneScreens::dialogObject() const { return dialog ? &dialog->gameObject() : nullptr; }

void SceneScreens::showStore(int tab) {
    // The game->StoreController member is the object carrying the store; the template argument is
    // the component class of the same name.
    if (auto* store = on<StoreController>(game->StoreController)) store->showStore(tab);
}
bool SceneScreens::isStoreVisible() const {
    auto* store = on<StoreController>(game->StoreController);
    return store && store->isStoreVisible();
}
void SceneScreens::hideStore(bool playSound) {
    if (auto* store = on<StoreController>(game->StoreController)) store->hideStore(playSound);
}
void SceneScreens::updateStoreGems(int gems) {
    if (auto* store = on<StoreController>(game->StoreController)) store->updateGemsInfo(std::to_string(gems));
}

bool SceneScreens::showResults(int score) {
    auto* results = on<WonStarsScreen>(game->HUDWonGame);
    if (results) results->showWonMessageWithStars(score);
    // The pointer converts to bool: true means a results screen was found and given the score, and
    // says nothing of how the showing went.
    return results;
}
bool SceneScreens::closeResults() {
    auto* results = on<WonStarsScreen>(game->HUDWonGame);
    if (results) results->closeWonMessageAndShowMenu(true, false);
    return results;
}

void SceneScreens::showSpinner(bool spinUntilDone) {
    if (auto* spinner = on<SpinnerController>(game->mySpinner)) spinner->ShowSpinner(spinUntilDone);
}
void SceneScreens::closeSpinner() {
    if (auto* spinner = on<SpinnerController>(game->mySpinner)) spinner->HideSpinner();
}

void SceneScreens::levelMenuOpening() {
    // LevelSelector carries a MainMenuController because buildLevelMenu adds one to the panel it
    // stores there.
    if (auto* menu = on<MainMenuController>(game->LevelSelector)) menu->setUpLevelsStatusIcons();
}
void SceneScreens::levelMenuClosing() {
    if (auto* menu = on<MainMenuController>(game->LevelSelector)) menu->stopStagesAnimations();
}
void SceneScreens::stageMenuOpening(GameMode stage) {
    if (auto* menu = on<StageMenuController>(game->StageMenuSelector)) menu->setStageMode(stage);
}
// False means there was no stage menu to take the score, so this call saved nothing.
bool SceneScreens::saveStageStars(int score) {
    auto* menu = on<StageMenuController>(game->StageMenuSelector);
    if (menu) menu->saveStars(score);
    return menu;
}
void SceneScreens::showFreePlayMenu() {
    if (auto* fp = on<FreePlayController>(game->freePlaySelector)) fp->showFreePlayMenu();
}
void SceneScreens::hideFreePlayMenu() {
    if (auto* fp = on<FreePlayController>(game->freePlaySelector)) fp->hideFreePlayMenu();
}
void SceneScreens::closeFreePlayMenuAtOnce() {
    if (auto* fp = on<FreePlayController>(game->freePlaySelector)) fp->closeAtOnce();
}
bool SceneScreens::loadFreePlayModeLikeSettings() {
    auto* fp = on<FreePlayController>(game->freePlaySelector);
    if (fp) fp->loadFreePlayModeLikeSettings();
    return fp;
}

void SceneScreens::showInfoCreditsPanel(int tab) {
    // A held pointer is tested for null only, so it must point to a live component for as long as
    // it is set.
    if (infoPanel) infoPanel->showInfoCreditsPanel(tab);
}
void SceneScreens::hideInfoCreditsPanel(bool playSound) {
    if (infoPanel) infoPanel->hideInfoCreditsPanel(playSound);
}
void SceneScreens::refreshSettings() {
    if (infoPanel) infoPanel->SetUpOptions();
}
void SceneScreens::showLeaderBoards() {
    if (leaderBoards) leaderBoards->showLeaderBoards();
}
void SceneScreens::leaderBoardsBackKey() {
    if (leaderBoards) leaderBoards->backKey();
}

// This call and the three below use neither game nor a held pointer, so they work whichever
// screens are built.
void SceneScreens::updateInAppStore() { VantroUtils::updateInAppStore(); }
void SceneScreens::rateInAppStore() { VantroUtils::rateInAppStore(); }
void SceneScreens::emailFeedback() { VantroUtils::emailFeedback(); }
void SceneScreens::shareSocial() { VantroUtils::shareSocial("", "", "", "", nullptr); }
