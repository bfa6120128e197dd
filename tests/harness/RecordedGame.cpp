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

ContinuedGame recordContinuedGame() {
    ContinuedGame out;
    SceneHarness h;
    h.game().highScoreReplayHook = [&](const online::Replay& r) { out.replay = r; };
    auto& g = h.game();
    h.script("play freeplay\nwait 0.6\ntap\nwait 0.9\ntap\nwait 1.3\ntap\nwait 0.7\ntap\nwait 0.8\ntap\nwait 2\n");
    out.scoreAtTheLoss = g.scoreValue;
    if (!g.isGameOver) return out;
    h.script("press continueTextButton\nwait 0.6\npress gemsContinue\nwait 1.5\n");
    out.continued = !g.isGameOver;
    // Two more points by taps alone, then blind taps until one misses.
    AutoplayBot bot(h.engine(), 0.0);
    for (int frame = 0; frame < 60 * 60 && !g.isGameOver && g.scoreValue < out.scoreAtTheLoss + 2; ++frame) {
        bot.beforeFrame();
        h.step();
        bot.afterFrame();
    }
    for (int i = 0; i < 60 && !g.isGameOver; ++i) {
        h.tap();
        h.run(1.0);
    }
    h.run(14);  // the continue offer runs out
    return out;
}
