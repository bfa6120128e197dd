#include "ui/HomeScreenButtons.h"

#include "game/GameControllerScript.h"
#include "progress/Settings.h"

bool HomeScreenButtons::isHomeScreen() const {
    const GameControllerScript* c = gameController;
    if (!c || !c->isGameOver || c->isContinuePossible) return false;
    // Between free-play games the free-play buttons stand there instead, and the results
    // screen has its own.
    return Settings::currentGameMode != GameMode::FREEPLAY && !(c->HUDWonGame && c->HUDWonGame->activeInHierarchy());
}

void HomeScreenButtons::update() {
    if (!buttons) return;
    const bool show = isHomeScreen();
    if (buttons->activeSelf() != show) buttons->setActive(show);
}
