// A dimmed backdrop shown exactly while one of the panels it lies under is shown, so a
// panel that opens over a busy screen (the leaderboards' filters) stands out from it. Sits
// on an object that stays active while the panels may show.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <vector>

class ShadeBehind : public engine::Component {
public:
    engine::GameObject* shade = nullptr;
    std::vector<engine::GameObject*> panels;

protected:
    void update() override;
};
