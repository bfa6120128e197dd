#include "harness/RecordedGame.h"

#include "app/AutoplayBot.h"
#include "game/ReplayRecorder.h"
#include "harness/SceneHarness.h"

online::Replay recordBotGame(int targetScore, unsigned seed, double maxSeconds) {
    // The bot misses now and then: each try is the first game of a fresh player, the best kept.
    online::Replay best;
    for (unsigned attempt = 0; attempt < 40 && best.score < targetScore; ++attempt) {
        SceneHarness::Config config;
        config.seed = seed + attempt;
        SceneHarness h(config);
        h.script("play freeplay\n");
        AutoplayBot bot(h.engine(), 0.0);
        auto& g = h.game();
        for (int frame = 0; frame < static_cast<int>(maxSeconds * 60) && !g.isGameOver && g.scoreValue < targetScore; ++frame) {
            bot.beforeFrame();
            h.engine().frame(1.0 / 60.0);
            bot.afterFrame();
        }
        if (g.replayRecorder && g.scoreValue > best.score) best = g.replayRecorder->snapshot(g.scoreValue, g.levelValue);
    }
    return best;
}
