// The on-screen frame counter of --fps, on the run's settings object so it stays through
// every scene change.
#pragma once

namespace engine {
class Engine;
}

class HUDFPS;

HUDFPS& showFrameCounter(engine::Engine& engine);
