// The frame-rate counter: every `frequency` seconds, the frames per second since the last
// count, shown on the object's text as "N fps".
#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

class HUDFPS2 : public engine::Component {
public:
    float frequency = 0.5f;  // seconds between counts
    int FramesPerSec() const { return framesPerSec_; }

protected:
    void start() override;

private:
    engine::Routine FPS();
    int framesPerSec_ = 0;
};
