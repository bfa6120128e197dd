// What the whole run shares across scenes: the frame rate the window holds and whether it
// waits for the display, the tweening library's start-up settings, and the lowest frame
// rate the counters have seen. Lives on one object kept across scene changes.
#pragma once
#include "engine/Component.h"

namespace engine {
class Engine;
}

/// The tweening library's start-up settings. The engine's tween manager always behaves
/// as these ask (a tween whose target is gone is dropped quietly; storage grows as needed),
/// so they are recorded for the run rather than changing it.
struct TweenSettings {
    bool recycleAllByDefault = true;
    bool useSafeMode = true;
    bool logErrorsOnly = true;
    int tweenersCapacity = 50;
    int sequencesCapacity = 2;
};

class ApplicationSettings : public engine::Component {
public:
    /// The run's settings, made (on an object kept across scenes) when first asked for.
    static ApplicationSettings& of(engine::Engine& engine);
    /// The run's settings when some component already made them, else null.
    static ApplicationSettings* find(engine::Engine& engine);

    int targetFrameRate = -1;  // frames per second the window holds; -1: as fast as it can
    int vSyncCount = 1;        // 0: presenting never waits for the display's refresh
    bool tweensPrepared = false;
    TweenSettings tweens;
    float lowestfps = 10000;  // the frame counters' lowest rate, for the whole run
};
