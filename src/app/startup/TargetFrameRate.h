// Holds the run's frame rate at `target` and stops presenting from waiting for the display.
#pragma once
#include "engine/Component.h"

class TargetFrameRate : public engine::Component {
public:
    int target = 60;

protected:
    void start() override;
    void update() override;
};
