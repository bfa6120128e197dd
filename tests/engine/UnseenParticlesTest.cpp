// An engine nobody sees keeps no particles, yet draws the same random numbers as one that
// shows them: a re-play without a screen stays in step with the game that was played.
#include "engine/Engine.h"
#include "engine/Rendering.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(UnseenParticles, KeepNoneAndLeaveTheRandomNumbersInStep) {
    Engine shown{"/nonexistent"}, unseen{"/nonexistent"};
    unseen.setUnseen(true);
    std::vector<ParticleSystem*> systems;
    for (Engine* e : {&shown, &unseen}) {
        e->random().seed(42);
        auto& ps = e->scene().create("sparks").addComponent<ParticleSystem>();
        ps.burstCount = 12;
        ps.rate = 90;  // per second, on top of the burst
        ps.loop = true;
        e->frame(1.0 / 60.0);
        ps.play();
        for (int i = 0; i < 30; ++i) e->frame(1.0 / 60.0);
        systems.push_back(&ps);
    }
    EXPECT_FALSE(systems[0]->particles().empty());
    EXPECT_TRUE(systems[1]->particles().empty());
    EXPECT_EQ(systems[0]->timesPlayed(), systems[1]->timesPlayed());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(shown.random().value(), unseen.random().value()) << i;
}
