// The frame-time counter: a smoothed frame time drawn at the top left of the screen with
// the frame rate and the lowest rate of the run.
#pragma once
#include "engine/ImmediateGui.h"

#include <string>

class HUDFPS : public engine::ImmediateGui {
public:
    float deltaTime = 0;  // smoothed frame time, seconds

    /// The lowest frame rate seen in this run (shared by every counter, across scenes).
    float lowestfps() const;
    /// The line the counter draws now; updates the lowest rate.
    std::string label();
    void onGUI(engine::GuiPainter& painter) override;

protected:
    void update() override;
};
