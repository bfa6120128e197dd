// Keeps a part of the HUD from being drawn while a screen is open over it, so it does not
// show through that screen's dimmed backdrop. It hides through a fade group of its own and
// leaves the object's active state alone: the game reads that state.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

#include <vector>

namespace engine {
class CanvasGroup;
}

class HiddenWhileShown : public engine::Component {
public:
    /// The screens that hide this object while any of them is active.
    std::vector<const engine::GameObject*> screens;

    /// Whether any of the screens is shown now.
    bool covered() const;
    /// After the game controller, which opens the screens.
    int executionOrder() const override { return 2000; }

protected:
    void awake() override;
    void update() override;

private:
    void apply();
    // Found once: asking the object for it every frame was a tenth of a game frame.
    engine::CanvasGroup* group_ = nullptr;
};
