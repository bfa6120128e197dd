// Keeps the world's layout whole in a window narrower than a phone's 9:16, which the wheel,
// the ball's column and the HUD are laid out for: there the view keeps its width and grows
// taller, the room above and below left to the background. Wider windows keep the height.
#pragma once
#include "engine/Component.h"

class ViewFit : public engine::Component {
public:
    /// Half the view's height at 9:16 and wider, world units.
    float halfHeight = 6.4f;
    /// Width over height of the narrowest window that keeps that height.
    float narrowestAspect = 9.0f / 16.0f;

    /// Before the canvas fits itself to the camera in the same frame.
    int executionOrder() const override { return -1000; }

protected:
    void awake() override { fit(); }
    void update() override { fit(); }

private:
    void fit();
};
