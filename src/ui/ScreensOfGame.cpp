/*
 * Finds the game's dialog, store and results components on the objects that carry them. A null
 * game, a missing object or an object without the component all give null, so callers have a
 * single check to make.
 */
#include "ui/ScreensOfGame.h"

#include "game/GameControllerScript.h"
#include "ui/ModalController.h"
#include "ui/StoreController.h"
#include "ui/WonStarsScreen.h"

ModalController* gameDialog(const GameControllerScript* game) {
    engine::GameObject* carrier = game ? game->screens().dialogObject() : nullptr;
    return carrier ? carrier->getComponent<ModalController>() : nullptr;
}

StoreController* gameStore(const GameControllerScript* game) {
    return game && game->StoreController ? game->StoreController->getComponent<StoreController>() : nullptr;
}

WonStarsScreen* gameResults(const GameControllerScript* game) {
    return game && game->HUDWonGame ? game->HUDWonGame->getComponent<WonStarsScreen>() : nullptr;
}
