/*
 * Plays games in a SceneHarness and hands back their replays, in several cases with the final
 * score, a state hash and a failure text. Two players are used: AutoplayBot, and SteadyBot, which
 * learns the wheel's motion from the frames it watches and throws only when the landing looks
 * sure. botFrame turns a yes from either into a press and, one frame later, a release; playWell,
 * throwWell and loseByTapping loop over it. The longer recordings chain these loops with scripts,
 * pauses and continues, and their order matters because each step goes on from the state the last
 * one left.
 */
#include "harness/RecordedGame.h"

#include "app/AutoplayBot.h"
#include "game/ReplayRecorder.h"
#include "game/ReplaySimulation.h"
#include "harness/SceneHarness.h"
#include "ui/ScreensOfGame.h"
#include "ui/StoreController.h"
#include "harness/ScriptedVideoService.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "themes/WheelCatalog.h"

#include <algorithm>
#include <cmath>
#include <deque>

// Each try builds a new harness seeded with seed + attempt (7, 8, 9 and so on by default). If none
// of the 40 tries reaches the target, the highest-scoring one comes back, so the caller has to
// look at its score.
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
        // The time limit is for one try, not for all of them: 600 seconds are 36000 frames.
        for (int frame = 0; frame < static_cast<int>(maxSeconds * 60) && !g.isGameOver && g.scoreValue < targetScore; ++frame) {
            bot.beforeFrame();
            // The bot's two hooks stand around the frame where SceneHarness::step would call the
            // script driver's. The engine is stepped directly, so the driver takes no part once
            // its script is done.
            h.engine().frame(1.0 / 60.0);
            bot.afterFrame();
        }
        // The snapshot is taken inside the loop because the game goes with its harness at the end
        // of this pass. On equal scores the earlier try stays.
        if (g.replayRecorder && g.scoreValue > best.score) best = g.replayRecorder->snapshot(g.scoreValue, g.levelValue);
    }
    return best;
}

namespace {
constexpr float BALL_RADIUS = 0.28f;
// 19.62 units per second squared: half a second of fall is 0.5 * 19.62 * 0.25, about 2.45 units.
constexpr float FALL_GRAVITY = 2.0f * 9.81f;  // the ball's gravity scale times the world's
// Degrees to either side of the landing angle that must show the ball's colour too.
constexpr float MARGIN_DEG = 6.0f;
// 2.5 seconds of samples. Less the 40 that must match, this leaves 110 frames as the longest
// period that can be found.
constexpr int HISTORY_FRAMES = 150;
constexpr int MATCH_FRAMES = 40;      // the recent stretch a period must repeat
constexpr int SHORTEST_PERIOD = 20;   // frames
// A ball that meets no wheel in this time counts as having no landing; by then it would have
// fallen about 9.5 units.
constexpr int LONGEST_FALL_FRAMES = 60;

// A player who has watched the wheel a while: it swells, pulses and bounces in a steady
// rhythm, so its height a moment from now is its height one rhythm before that. The bot
// throws only when the rhythm is clear and the ball then lands well inside its own colour,
// a frame early or late alike.
class SteadyBot {
public:
    explicit SteadyBot(GameControllerScript& g) : g_(g) {}

    // Call it once per frame, before throwLandsWell: lags are counted in samples and taken for
    // frames, and the newest sample stands for the present.
    void watch() {
        if (!g_.myCircle) return;
        history_.push_back({g_.myCircle->position().y, std::fabs(g_.myCircle->lossyScale().y)});
        if (history_.size() > HISTORY_FRAMES) history_.pop_front();
    }

    // Simulates a press made in this frame: finds the frame in which the ball's underside meets
    // the wheel's predicted top, then checks the colour there and around it. It changes nothing,
    // so it can be asked every frame.
    bool throwLandsWell() const {
        if (!g_.ball || !g_.myCircle) return false;
        const WheelDescription* wheel = WheelCatalog::find(Settings::getWheelNameInCurrentMode(), Settings::getColorsForWheelInCurrentMode());
        if (!wheel) return false;
        const int period = rhythm();
        // Without a rhythm the wheel's height can't be foretold, so the bot lets the moment pass.
        if (period == 0) return false;
        const float ballBottom = g_.ball->transform().position().y - BALL_RADIUS;
        const float z = g_.myCircle->localEulerAngles().z;
        const std::string tag = g_.ball->tag();
        // The rotation is taken as steady, in degrees per second: at 90, ten frames add 15
        // degrees. Only height and scale need the history.
        const auto angleAfter = [&](int frames) { return z + g_.rotationAngle * static_cast<float>(frames) / 60.0f; };
        // Frames from now (the tap frame is 0, the fall starts with the next) to the contact.
        int contact = -1;
        // Stops at the first frame of contact. For k = 1 the time fallen is 0, for k = 13 it is
        // 0.2 s and the drop about 0.39 units.
        for (int k = 1; k <= LONGEST_FALL_FRAMES && contact < 0; ++k) {
            const float t = static_cast<float>(k - 1) / 60.0f;
            const auto [y, scale] = predicted(k, period);
            const float local = WheelCatalog::angleUnderBall(angleAfter(k));
            const engine::Vec2 edge = wheel->bandPoint(local, 1.0f);
            // The edge is measured anew for each frame's angle, since its distance from the centre
            // may differ around the wheel, and is scaled by the predicted swelling.
            const float top = y + std::sqrt(edge.x * edge.x + edge.y * edge.y) * scale;
            if (ballBottom - 0.5f * FALL_GRAVITY * t * t <= top) contact = k;
        }
        if (contact < 0) return false;
        // Five frames times three offsets, and one wrong colour is enough to refuse. At 90 degrees
        // a second two frames are 3 degrees, so with the margin the colour must hold for 9 degrees
        // on both sides.
        for (int k = contact - 2; k <= contact + 2; ++k)
            for (float off : {-MARGIN_DEG, 0.0f, MARGIN_DEG})
                if (WheelCatalog::tagForIndex(wheel->colorIndexAt(WheelCatalog::angleUnderBall(angleAfter(k) + off)), wheel->colors) != tag)
                    return false;
        return true;
    }

private:
    using Sample = std::pair<float, float>;  // the wheel's height and scale

    // Height and scale differences are added up, so a single tolerance covers both.
    static float apart(const Sample& a, const Sample& b) { return std::fabs(a.first - b.first) + std::fabs(a.second - b.second); }

    // The shortest lag over which the recent frames repeat (1 when the wheel holds still); 0
    // while it changes without a rhythm yet (an animation starting or stopping).
    int rhythm() const {
        const int n = static_cast<int>(history_.size());
        // 42 samples, 0.7 seconds, must be there before any answer; a new bot therefore waits at
        // least that long before its first throw.
        if (n < MATCH_FRAMES + 2) return 0;
        const auto repeats = [&](int lag) {
            // The newest 40 samples are each compared with the one `lag` earlier. Both callers
            // keep lag + 40 within n, so i - lag stays at 0 or above.
            for (int i = n - MATCH_FRAMES; i < n; ++i)
                if (apart(history_[i], history_[i - lag]) > 2e-3f) return false;
            return true;
        };
        // Tried first, because a wheel at rest repeats at every lag and would otherwise be given a
        // period of 20.
        if (repeats(1)) return 1;
        // Going upward finds the period itself before its multiples: a 50-frame rhythm also
        // repeats at 100.
        for (int lag = SHORTEST_PERIOD; lag + MATCH_FRAMES <= n; ++lag)
            if (repeats(lag)) return lag;
        return 0;
    }

    // Frames from now: the same point of the rhythm, seen before.
    Sample predicted(int ahead, int period) const {
        // Goes back by whole periods until the wanted frame lies in the past. With a period of 50,
        // 12 frames ahead reads the sample 38 frames ago; 60 frames ahead needs two periods and
        // reads the one 40 frames ago. With a period of 1 it is the newest sample.
        const int n = static_cast<int>(history_.size());
        int back = period;
        while (back < ahead) back += period;
        const int index = n - 1 - (back - ahead);
        return index >= 0 && index < n ? history_[index] : history_.back();
    }

    GameControllerScript& g_;
    // Oldest sample first, the current frame's last.
    std::deque<Sample> history_;
};

// One frame of a bot that presses for a frame when `wanted` says a throw now lands well.
template <typename Wanted>
void botFrame(SceneHarness& h, bool& pressed, Wanted wanted) {
    // Input is set before the step so that this very frame sees it. The caller keeps `pressed`
    // between calls, and has to release the pointer itself if it stops while the flag is set.
    auto& in = h.engine().input();
    if (pressed) {
        in.releasePointer(in.pointerPosition());
        // A frame that releases does not press again, so two throws are at least a frame apart.
        pressed = false;
    } else if (h.ballWaiting() && h.engine().time().time() > h.game().nextFire && wanted()) {
        // `wanted` is asked last, only when the ball is waiting and the game's firing delay is
        // over.
        in.pressPointer({h.engine().screen().width * 0.5f, h.engine().screen().height * 0.5f});
        pressed = true;
    }
    h.step();
}
}  // namespace

// Plays on from the current state; with the score already at the target no frame runs and the
// answer is true. Each call starts a bot with an empty history, so frames from before a pause or a
// loss can't mislead it.
bool playWell(SceneHarness& h, int targetScore, double maxSeconds) {
    auto& g = h.game();
    SteadyBot bot(g);
    bool pressed = false;
    for (long frame = 0; frame < static_cast<long>(maxSeconds * 60) && !g.isGameOver && g.scoreValue < targetScore; ++frame) {
        bot.watch();
        botFrame(h, pressed, [&] { return bot.throwLandsWell(); });
    }
    // The loop can end right after a press. Letting go here leaves the pointer up for whatever the
    // caller does next.
    if (pressed) {
        h.engine().input().releasePointer(h.engine().input().pointerPosition());
        h.step();
    }
    // Judged by score and not by isGameOver, so a story game that ends by being won counts as a
    // success.
    return g.scoreValue >= targetScore;
}

// True means thrown, not landed: it returns two frames after the decision, the press and the
// release, with the ball still to be followed by the caller.
bool throwWell(SceneHarness& h, double maxSeconds) {
    auto& g = h.game();
    SteadyBot bot(g);
    bool pressed = false;
    for (long frame = 0; frame < static_cast<long>(maxSeconds * 60) && !g.isGameOver; ++frame) {
        bot.watch();
        botFrame(h, pressed, [&] { return bot.throwLandsWell(); });
        if (pressed) {
            h.engine().input().releasePointer(h.engine().input().pointerPosition());
            h.step();
            return true;
        }
    }
    return false;
}

// AutoplayBot serves only as a judge here; its frame hooks are not called, and botFrame does the
// pressing. A tap that scores after all just leads to another wait.
bool loseByTapping(SceneHarness& h, double maxSeconds) {
    AutoplayBot bot(h.engine(), 0.0);
    auto& g = h.game();
    bool pressed = false;
    for (long frame = 0; frame < static_cast<long>(maxSeconds * 60) && !g.isGameOver; ++frame)
        botFrame(h, pressed, [&] { return bot.tapWouldMiss(7.0f, 0.0f); });
    if (pressed) {
        h.engine().input().releasePointer(h.engine().input().pointerPosition());
        h.step();
    }
    return g.isGameOver;
}

// Nothing is returned: after 60 taps without a loss it gives up, so callers read isGameOver or the
// replay.
void playThenLose(SceneHarness& h, int targetScore, double maxSeconds) {
    AutoplayBot bot(h.engine(), 0.0);
    auto& g = h.game();
    for (long frame = 0; frame < static_cast<long>(maxSeconds * 60) && !g.isGameOver && g.scoreValue < targetScore; ++frame) {
        bot.beforeFrame();
        h.step();
        bot.afterFrame();
    }
    for (int i = 0; i < 60 && !g.isGameOver; ++i) {
        h.tap();
        h.run(1.0);
    }
}

// The result of playWell is dropped on purpose of the return value: a game that fell short still
// gives its replay, with the score it reached.
online::Replay recordSkilledGame(const SkilledGameSetup& setup) {
    SceneHarness::Config config;
    config.seed = setup.seed;
    SceneHarness h(config);
    h.script(setup.stage.empty() ? std::string("play freeplay\n")
                                 : "play story " + setup.stage + " " + std::to_string(setup.colors) + "\n");
    playWell(h, setup.targetScore, setup.maxSeconds);
    auto& g = h.game();
    // A won story game has ended; a free-play game stops here, as a player who leaves does.
    return g.replayRecorder ? g.replayRecorder->snapshot(g.scoreValue, g.levelValue) : online::Replay{};
}

ContinuedGame recordContinuedGame() {
    ContinuedGame out;
    SceneHarness h;
    // The replay comes through this hook, each call replacing the one before. `out` is declared
    // ahead of the harness and so outlives the game that writes to it.
    h.game().highScoreReplayHook = [&](const online::Replay& r) { out.replay = r; };
    auto& g = h.game();
    // Fixed waits instead of a bot: with the harness's default seed these five taps are meant to
    // end in a loss, which is checked below.
    h.script("play freeplay\nwait 0.6\ntap\nwait 0.9\ntap\nwait 1.3\ntap\nwait 0.7\ntap\nwait 0.8\ntap\nwait 2\n");
    out.scoreAtTheLoss = g.scoreValue;
    // Without a loss there is nothing to continue; `continued` stays false and tells the caller.
    if (!g.isGameOver) return out;
    h.script("press continueTextButton\nwait 0.6\npress gemsContinue\nwait 1.5\n");
    out.continued = !g.isGameOver;
    // Two more points by taps alone, then blind taps until one misses.
    playThenLose(h, out.scoreAtTheLoss + 2, 60);
    h.run(14);  // the continue offer runs out
    return out;
}

namespace {
online::Replay replayOf(GameControllerScript& g) {
    return g.replayRecorder ? g.replayRecorder->snapshot(g.scoreValue, g.levelValue) : online::Replay{};
}
}  // namespace

// Each round scores a point, loses, and pays for a continue with the button named by `option`. The
// first step that fails ends the recording with its round in `failure` and the replay left empty.
PaidContinues recordPaidContinues(const char* option, bool byVideo, int times) {
    PaidContinues out;
    auto videos = std::make_shared<ScriptedVideoService>();
    SceneHarness::Config config;
    // The engine gets the same object this function holds, so the test can open and close the
    // player from outside.
    config.videos = [videos](engine::Engine&) { return videos; };
    SceneHarness h(config);
    // The harness starts with the network unreachable, so this has to come after its constructor.
    h.engine().platform().setNetworkReachableOverride(true);
    auto& g = h.game();
    h.script("play freeplay\n");
    // Set after the harness is built, since its constructor resets Settings.
    Settings::gemsValue = 2000;
    Settings::bonusContinueCount = 9;
    videos->ready = byVideo;
    for (int i = 0; i < times; ++i) {
        const std::string which = "continue " + std::to_string(i) + ": ";
        if (!playWell(h, g.scoreValue + 1) || !loseByTapping(h)) return out.failure = which + "the bot did not score and lose", out;
        h.run(0.5);
        if (!h.script(std::string("press continueTextButton\nwait 0.6\npress ") + option + "\n"))
            return out.failure = which + "the dialog's buttons were not there", out;
        if (byVideo) {
            h.run(1.3);  // watching
            if (!videos->isShowing()) return out.failure = which + "no video was shown", out;
            // This only notes the result; the game hears of it in the next frame, within the run
            // below.
            videos->close(engine::ShowResult::Finished);
        }
        h.run(1.5);
        if (g.isGameOver) return out.failure = which + "not granted", out;
    }
    if (!playWell(h, g.scoreValue + 2) || !loseByTapping(h)) return out.failure = "the bot did not score and lose at the end", out;
    h.run(14);  // the last continue offer runs out
    // Replay, score and hash are read with no frame between them, so they describe the same
    // moment.
    out.replay = replayOf(g);
    out.score = g.scoreValue;
    out.stateHash = gameStateHash(g);
    return out;
}

// The pause ends in two steps: the video's result arrives while the store is still open, then the
// store closes. Play resumes only once isGamePaused has cleared.
PausedGame recordGameWithAVideoInTheStore() {
    PausedGame out;
    auto videos = std::make_shared<ScriptedVideoService>();
    SceneHarness::Config config;
    config.videos = [videos](engine::Engine&) { return videos; };
    SceneHarness h(config);
    h.engine().platform().setNetworkReachableOverride(true);
    videos->ready = true;
    auto& g = h.game();
    h.script("play freeplay\n");
    if (!playWell(h, 6)) return out.failure = "the bot did not reach 6", out;
    g.showStore(0);
    h.run(0.7);
    VantroUtils::EarnOnAds("gems");  // the store's offer
    h.run(1.3);
    if (!videos->isShowing()) return out.failure = "no video was shown", out;
    videos->close(engine::ShowResult::Finished);
    h.run(0.8);
    gameStore(&g)->hideStore(true);
    if (!h.runUntil([&] { return !g.isGamePaused; }, 2)) return out.failure = "the pause did not end", out;
    if (!playWell(h, g.scoreValue + 3) || !loseByTapping(h)) return out.failure = "the bot did not score and lose at the end", out;
    out.replay = replayOf(g);
    out.score = g.scoreValue;
    out.stateHash = gameStateHash(g);
    return out;
}

// The screen to test comes in as two callbacks, so one recording serves any screen that pauses the
// game. The second pause lasts 0.6 of the first: 3 seconds for 5.
PausedGame recordPausedGame(const ScreenStep& open, const ScreenStep& close, double pausedSeconds) {
    PausedGame out;
    SceneHarness h;
    auto& g = h.game();
    h.script("play freeplay\n");
    if (!playWell(h, 3)) return out.failure = "the bot did not reach 3", out;
    open(g, h);
    h.run(pausedSeconds);
    close(g, h);
    if (!h.runUntil([&] { return !g.isGamePaused; }, 2)) return out.failure = "the first pause did not end", out;
    if (!playWell(h, 11)) return out.failure = "the bot did not reach 11", out;
    // The next throw, paused in its fall (the wheel holds its size at this level).
    if (!throwWell(h)) return out.failure = "no throw", out;
    // With the release frame already run, the ball has by SteadyBot's reckoning fallen for 0.1 s,
    // about 0.1 units, so the screen opens in mid-air.
    h.step(6);
    open(g, h);
    h.run(pausedSeconds * 0.6);
    close(g, h);
    if (!h.runUntil([&] { return !g.isGamePaused; }, 2)) return out.failure = "the second pause did not end", out;
    // The score stood at 11, so 12 means the held ball went on falling and scored. A miss shows up
    // as the two seconds running out.
    if (!h.runUntil([&] { return g.scoreValue == 12; }, 2)) return out.failure = "the held ball missed", out;
    if (!playWell(h, g.scoreValue + 2) || !loseByTapping(h)) return out.failure = "the bot did not score and lose at the end", out;
    out.replay = replayOf(g);
    out.score = g.scoreValue;
    out.stateHash = gameStateHash(g);
    return out;
}
