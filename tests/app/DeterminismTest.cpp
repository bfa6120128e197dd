// The same seed and the same input give the same game, frame for frame, in one build and
// from one build to the next.
#include "harness/SceneHarness.h"

#include "progress/Settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>

namespace {
// The hash of the seeded run below. A change of the game's behaviour shows as a new hash;
// when the change is meant, the failure prints the hash to put here in the same commit.
constexpr std::uint64_t SEEDED_RUN_HASH = 0x6acaba14eb820c20;  // the wheel sits higher and smaller: throws land sooner

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string playScriptedGame(unsigned seed) {
    SceneHarness::Config config;
    config.seed = seed;
    SceneHarness h(config);
    h.script("play freeplay\nwait 0.6\ntap\nwait 0.9\ntap\nwait 1.3\ntap\nwait 0.7\ntap\nwait 2\n");
    auto& g = h.game();
    std::string state = std::to_string(g.scoreValue) + "|" + std::to_string(g.isGameOver) + "|" + std::to_string(Settings::gemsValue) +
                        "|" + std::to_string(g.myCircle->localEulerAngles().z) + "|" + (g.ball ? g.ball->tag() : "none");
    for (auto& s : h.sounds) state += "|" + s.name + "@" + std::to_string(s.time);
    return state;
}
}  // namespace

TEST(Determinism, SameSeedAndScriptGiveTheSameGame) {
    const std::string first = playScriptedGame(11);
    EXPECT_EQ(first, playScriptedGame(11));
    EXPECT_NE(first.find("ball_dropped"), std::string::npos);
}

TEST(Determinism, ASeededRunKeepsItsPinnedHash) {
    const std::string state = playScriptedGame(11);
    EXPECT_EQ(fnv1a(state), SEEDED_RUN_HASH) << "the run now ends as " << state << "\nits hash: 0x" << std::hex << fnv1a(state);
}
