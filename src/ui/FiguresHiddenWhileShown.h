// Keeps the seasonal figures of the world (Santa's sleigh, the falling snow, the bats) from
// being drawn while a screen lies over them, so none shows behind that screen's stars and
// captions. Only their drawing is turned off: the game still starts, stops and moves them.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <vector>

class FiguresHiddenWhileShown : public engine::Component {
public:
    /// The screens that hide the figures while any of them is active.
    std::vector<const engine::GameObject*> screens;
    /// Where the figures are held: some are made only when their season starts, so they are
    /// read each frame (a list of places, so a frame allocates nothing).
    std::vector<engine::GameObject* const*> figures;

    /// After the game controller, which opens the screens and starts the figures.
    int executionOrder() const override { return 2000; }

protected:
    void update() override;
};
