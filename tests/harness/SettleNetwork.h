// Lets the web requests in flight finish: the transfers move on in real time while game
// time holds still, and the routines waiting on them resume a frame or two later.
#pragma once
#include "engine/Engine.h"
#include "harness/SceneHarness.h"

#include <chrono>
#include <thread>

/// False if requests were still in flight after 50 rounds of up to 20 seconds each.
inline bool settleNetwork(SceneHarness& h) {
    auto& http = h.engine().http();
    for (int round = 0; round < 50; ++round) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (http.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        h.step(2);
        if (http.pending() == 0) return true;
    }
    return false;
}
