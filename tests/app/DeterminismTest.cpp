// The same seed and the same input give the same game, frame for frame.
#include "harness/SceneHarness.h"

#include "progress/Settings.h"

#include <gtest/gtest.h>

namespace {
std::string playScriptedGame(unsigned seed) {
    SceneHarness::Config config;
    config.seed = seed;
    SceneHarness h(config);
    h.script("play freeplay\nwait 0.6\ntap\nwait 0.9\ntap\nwait 1.3\ntap\nwait 0.7\ntap\nwait 2\n");
    auto& g = h.game();
    std::string state = std::to_string(g.scoreValue) + "|" + std::to_string(g.isGameOver) + "|" + std::to_string(Settings::gemsValue) + "|" +
                        std::to_string(g.myCircle->localEulerAngles().z) + "|" + (g.ball ? g.ball->tag() : "none");
    for (auto& s : h.sounds) state += "|" + s.name + "@" + std::to_string(s.time);
    return state;
}
}  // namespace

TEST(Determinism, SameSeedAndScriptGiveTheSameGame) {
    const std::string first = playScriptedGame(11);
    EXPECT_EQ(first, playScriptedGame(11));
    EXPECT_NE(first.find("ball_dropped"), std::string::npos);
}
