// Shows the home screen's row of buttons exactly while the home screen is up: a game is
// over, no continue countdown runs, and neither free play nor the results screen is in
// front. Sits on an object that stays active.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

class GameControllerScript;

class HomeScreenButtons : public engine::Component {
public:
    GameControllerScript* gameController = nullptr;
    engine::GameObject* buttons = nullptr;

    bool isHomeScreen() const;

protected:
    void update() override;
};
