#include "ui/HomeScreenButtons.h"

#include "game/GameControllerScript.h"

bool HomeScreenButtons::isHomeScreen() const { return gameController && gameController->isGameOver && !gameController->isContinuePossible; }

void HomeScreenButtons::update() {
    if (!buttons) return;
    const bool show = isHomeScreen();
    if (buttons->activeSelf() != show) buttons->setActive(show);
}
