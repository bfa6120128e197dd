/*
 * Builds an engine with the game scene in it, fixes what could differ between runs (seeds, date,
 * network, settings) and advances it frame by frame. Every helper that moves time goes through
 * step, which places the script driver's hooks around the engine's frame and ends a pending tap.
 * Sound requests pass through a recorder set between the game and its screens, and log lines
 * through a sink, so tests can count both. Settings, the log and the video listener are shared by
 * the process, so the constructor resets them and two harnesses should not live at once.
 */
#include "harness/SceneHarness.h"

#include "app/scene/Scenes.h"
#include "engine/Log.h"
#include "engine/Physics2D.h"
#include "game/VideoAdListener.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "themes/WheelCatalog.h"

#include <gtest/gtest.h>

namespace {
// Sits in front of the scene's screens: notes each sound request, then passes it on, so the game
// behaves as it would without it.
class SoundRecorder : public ForwardingScreens {
public:
    SoundRecorder(GameScreens& scene, std::function<void(const std::string&, const std::string&, float)> record)
        : ForwardingScreens(scene), record_(std::move(record)) {}
    void soundRequested(const std::string& type, const std::string& name, float volume) override {
        record_(type, name, volume);
        ForwardingScreens::soundRequested(type, name, volume);
    }

private:
    std::function<void(const std::string&, const std::string&, float)> record_;
};
}  // namespace

SceneHarness::SceneHarness() : SceneHarness(Config{}) {}

// The order matters: shared state is reset before the engine exists, seeds and services are set
// before the scene loads, and the recorder is in place before the first frame.
SceneHarness::SceneHarness(Config config) : config_(std::move(config)) {
    Settings::reset();
    VantroUtils::earnGemsOrContinues = 0;
    VideoAdListener::instance = nullptr;
    engine::Log::setQuiet(true);
    // The sink holds a pointer to this harness, which is why the destructor resets the log.
    engine::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    engine_ = std::make_unique<engine::Engine>();
    engine_->random().seed(config_.seed);
    engine_->tweens().seed(config_.seed);
    engine_->platform().setUrlOpeningEnabled(false);
    engine_->platform().setNetworkReachableOverride(false);
    if (auto d = engine::Platform::parseDate(config_.date))
        engine_->platform().setFixedDate(d->year, d->month, d->day);
    else if (!config_.date.empty())
        throw std::runtime_error("not a date: " + config_.date);
    // Filled in before open, which is handed the engine and the preferences' place.
    services_.languageForRun = config_.lang;
    services_.seed = config_.seed;
    services_.serverHost = config_.server;
    services_.hashSalt = config_.salt;
    services_.open(*engine_, config_.prefs);
    if (config_.videos) engine_->setRewardedVideos(config_.videos(*engine_));
    driver_ = std::make_unique<engine::ScriptDriver>(*engine_);
    registerScenes(*engine_, services_);
    registerScriptCommands(*engine_, *driver_);
    engine_->loadScene("game");
    // The controller belongs to the scene; game_ only points to it.
    auto* obj = engine_->scene().findWithTag("GameController");
    game_ = obj ? obj->getComponent<GameControllerScript>() : nullptr;
    if (!game_) throw std::runtime_error("the game scene has no controller");
    // Takes the current screens before replacing them, so the recorder forwards to the scene's own
    // and not to itself. The game gets a bare pointer; the harness keeps the ownership.
    recorder_ = std::make_unique<SoundRecorder>(game_->screens(), [this](const std::string& type, const std::string& name, float volume) {
        sounds.push_back({engine_->time().timePrecise(), type, name, volume});
    });
    game_->setScreens(recorder_.get());
    step();  // the scene starts
}

SceneHarness::~SceneHarness() {
    // Done here because members are destroyed only after this body: the recorder, services and
    // engine all still exist.
    engine_->scene().beginLoad("");
    // The listener is kept across scenes; this run's ends with its engine.
    VideoAdListener::instance = nullptr;
    engine::Log::reset();
}

// The release comes after the frame, so a tap is down for exactly one frame and the next one sees
// it lifted.
void SceneHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        driver_->beforeFrame();
        engine_->frame(1.0 / 60.0);
        driver_->afterFrame();
        if (releaseNext_) {
            engine_->input().releasePointer(engine_->input().pointerPosition());
            releaseNext_ = false;
        }
    }
}

// Rounds to the nearest frame: 0.51 s is 30.6 frames and runs 31.
void SceneHarness::run(double seconds) { step(static_cast<int>(seconds * 60.0 + 0.5)); }

// On return the pointer has been let go, but no frame has run since; the game sees the release
// with the next step.
void SceneHarness::tap() {
    engine_->input().pressPointer(driver_->defaultPoint());
    releaseNext_ = true;
    step();
}

// Runs no frame, and neither does release: the caller steps in between to choose how long the
// press lasts.
void SceneHarness::hold() { engine_->input().pressPointer(driver_->defaultPoint()); }
void SceneHarness::release() { engine_->input().releasePointer(engine_->input().pointerPosition()); }

void SceneHarness::back() {
    engine_->input().pressBack();
    step();
}

// Text that doesn't load marks the test as failed and runs no frame. Otherwise it steps until the
// driver has finished, however much game time that takes.
bool SceneHarness::script(const std::string& text) {
    std::string error;
    if (!driver_->load(text, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    while (!driver_->finished()) step();
    return true;
}

// A thrown ball has gravity, so its scale tells waiting from falling; a missing or inactive ball,
// or one without a body, is not waiting.
bool SceneHarness::ballWaiting() const {
    auto* ball = game_->ball;
    if (!ball || !ball->activeInHierarchy()) return false;
    auto* body = ball->getComponent<engine::Rigidbody2D>();
    return body && body->gravityScale() == 0;
}

// Takes the first segment that fits. The wheel stays stopped afterwards, as rotationAngle is left
// at 0.
void SceneHarness::aim(bool match) {
    GameControllerScript& g = *game_;
    ASSERT_NE(g.ball, nullptr);
    const WheelDescription* d = WheelCatalog::find(Settings::getWheelNameInCurrentMode(), Settings::getColorsForWheelInCurrentMode());
    ASSERT_NE(d, nullptr);
    const std::string tag = g.ball->tag();
    for (const auto& seg : d->segments) {
        const bool same = WheelCatalog::tagForIndex(seg.colorIndex, d->colors) == tag;
        if (same != match) continue;
        g.rotationAngle = 0;
        // Turn the wheel so the middle of this segment is straight under the ball.
        float rot = 0;
        // Tries the turn in steps of 0.1 degrees instead of inverting angleUnderBall. The nearest
        // step is at most 0.05 off, so the limit of 0.06 can't fall between two steps.
        for (int a = 0; a < 3600; ++a) {
            rot = static_cast<float>(a) * 0.1f;
            if (std::abs(normalizeDegrees(WheelCatalog::angleUnderBall(rot) - seg.midDeg())) < 0.06f) break;
        }
        g.myCircle->setLocalEulerAngles({0, 0, rot});
        return;
    }
    FAIL() << "no segment to aim at for " << tag;
}

// Waits for the firing delay as well as for the ball, since a tap before nextFire would come too
// early.
void SceneHarness::throwBall(bool match) {
    ASSERT_TRUE(runUntil([this] { return ballWaiting() && engine_->time().time() > game_->nextFire; }, 5)) << "no ball waited";
    aim(match);
    tap();
    const int before = game_->scoreValue;
    // A hit changes the score and a miss ends the game; a ball that vanishes ends the wait too.
    ASSERT_TRUE(runUntil([&] { return game_->scoreValue != before || game_->isGameOver || !game_->ball->activeInHierarchy(); }, 3))
        << "the ball never landed";
    // Let it reach the centre and vanish.
    runUntil([this] { return !game_->ball->activeInHierarchy() || game_->isGameOver; }, 2);
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int SceneHarness::countLog(const std::string& needle) const {
    int n = 0;
    for (auto& l : logLines) n += l.find(needle) != std::string::npos;
    return n;
}

// The name must match in full; type and volume play no part.
int SceneHarness::countSound(const std::string& name) const {
    int n = 0;
    for (auto& s : sounds) n += s.name == name;
    return n;
}
