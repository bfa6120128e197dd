// Watching a downloaded replay in the game's own scene: the game is started as the replay's
// game began and fed its recorded steps and input edges, on a fresh player's state (as the
// server re-played it), and the player's own state comes back untouched when it ends. The
// back key stops it early; the player's taps do not reach the watched game.
#include "game/GameControllerScript.h"
#include "game/ReplayRecorder.h"
#include "game/ReplaySimulation.h"
#include "game/ReplayVideos.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "l10n/FormatText.h"
#include "progress/Settings.h"
#include "progress/SettingsSnapshot.h"

#include <optional>

struct GameControllerScript::ReplayWatch {
    online::Replay replay;
    SettingsSnapshot player;
    engine::PlayerPrefs* prefs = nullptr;
    engine::CredentialStore* credentials = nullptr;
    std::uint32_t frame = 0;  // the next frame to play
    std::size_t run = 0;      // the step run that frame is in
    std::uint32_t inRun = 0;  // frames of that run already played
    std::size_t nextEvent = 0;
    engine::Input input;  // what the watched game sees
    // A continue paid by a video is watched as recorded; the player's own service waits.
    std::shared_ptr<ReplayVideos> videos;
    std::shared_ptr<engine::RewardedVideoService> playerVideos;
    std::optional<bool> playerNetwork;  // the platform's own answer comes back after
    bool started = false;
    bool ended = false;
};

namespace {
constexpr float HOLD_END_SECONDS = 2.5f;  // the last state stays in view before the player's game returns
}

bool GameControllerScript::isWatchingReplay() const { return watch_ != nullptr; }

void GameControllerScript::watchReplay(const online::Replay& replay) {
    if (watch_) return;
    if (!isGameOver) {
        engine::Log::line("replay: not watched while a game runs");
        return;
    }
    if (replay.frameCount() == 0) return;
    auto w = std::make_shared<ReplayWatch>();
    w->replay = replay;
    // The recorder lets go of the frame observer first: the watched game is fed through it.
    replayRecorder.reset();
    watch_ = w;
    // It starts at the top of a frame, as a tap on the play button does, once the screen that
    // asked for it has slid away and nothing holds the game paused.
    engine().setFrameObserver([this](double, engine::Input& input) {
        if (!watch_ || isGamePaused || isAnyPausingPaused()) return;
        startWatchedGame();
        input = engine::Input{};
    });
}

void GameControllerScript::startWatchedGame() {
    ReplayWatch* w = watch_.get();
    // The player's fields are kept aside and the watched game's saves go nowhere, so the store
    // and the fields come back as they were (unsaved changes stay unsaved, as before).
    w->player = SettingsSnapshot::take();
    w->prefs = Settings::prefs();
    w->credentials = Settings::credentials();
    Settings::attachStore(nullptr, nullptr, &Settings::platform());
    // A new player's state, read as the game reads it with nothing stored (the state the
    // server's check starts from); the sound and language the player chose stay applied.
    auto soundSwitch = std::move(Settings::applySoundSwitch);
    auto language = std::move(Settings::applyLanguage);
    Settings::applySoundSwitch = nullptr;
    Settings::applyLanguage = nullptr;
    SettingsSnapshot::startValues();
    Settings::readSettings(startingWords());
    Settings::applySoundSwitch = std::move(soundSwitch);
    Settings::applyLanguage = std::move(language);
    Settings::currentLangCode = w->player.currentLangCode;
    auto& e = engine();
    e.setStepSource([this](double real) {
        ReplayWatch* w = watch_.get();
        if (!w || w->ended) return real;
        return w->replay.steps[w->run].seconds;
    });
    e.setFrameObserver([this](double, engine::Input& input) { feedWatchedFrame(input); });
    if (ReplayVideos::neededFor(w->replay)) {
        w->videos = std::make_shared<ReplayVideos>(w->replay);
        w->playerVideos = e.sharedRewardedVideos();
        e.setRewardedVideos(w->videos);
        // Offered online only, as in the recorded game; the watched game asks nothing else.
        w->playerNetwork = e.platform().networkReachableOverride();
        e.platform().setNetworkReachableOverride(true);
    }
    w->started = true;
    loadWheelTheme(w->replay.colors, w->replay.stage);
    startReplayedGame(*this, w->replay);
    showMessageInfo(tr("CODE.LEADERBOARD.WATCHING"), 3.0f);
}

void GameControllerScript::feedWatchedFrame(engine::Input& input) {
    ReplayWatch* w = watch_.get();
    if (!w) return;
    const bool backPressed = input.backDown();
    if (w->ended) {
        input = engine::Input{};
        return;
    }
    if (backPressed) {
        stopWatchingReplay();
        input = engine::Input{};
        return;
    }
    const auto& events = w->replay.events;
    while (w->nextEvent < events.size() && events[w->nextEvent].frame == w->frame)
        applyReplayEvent(w->input, *this, events[w->nextEvent++]);
    input = w->input;
    w->input.endFrame();
    ++w->frame;
    if (w->videos) w->videos->setFrame(w->frame);  // read at the start of the next frame
    if (++w->inRun >= w->replay.steps[w->run].frames) {
        w->inRun = 0;
        if (++w->run >= w->replay.steps.size()) {
            // The last recorded frame is this one; its state stays in view for a moment.
            w->ended = true;
            showMessageInfo(formatText(tr("CODE.LEADERBOARD.WATCHEND"), {static_cast<long long>(w->replay.score)}), HOLD_END_SECONDS);
            startRoutine(endWatchAfter(HOLD_END_SECONDS));
        }
    }
}

engine::Routine GameControllerScript::endWatchAfter(float seconds) {
    co_await engine::waitSeconds(seconds);
    stopWatchingReplay();
}

void GameControllerScript::stopWatchingReplay() {
    if (!watch_) return;
    const auto w = watch_;
    watch_.reset();
    auto& e = engine();
    e.setStepSource(nullptr);
    e.setFrameObserver(nullptr);
    if (!w->started) return;  // nothing of the player's was touched yet
    if (w->videos) {
        e.setRewardedVideos(w->playerVideos);
        e.platform().setNetworkReachableOverride(w->playerNetwork);
    }
    abandonGameToMenus();
    w->player.restore();
    Settings::attachStore(w->prefs, w->credentials, &Settings::platform());
    updateScoreText();
    updateGemsText();
    updateHighScoreText();
    updateGamesPlayedText();
    updateLevelText();
    loadWheelTheme(Settings::getColorsForWheelInCurrentMode(), Settings::getWheelNameInCurrentMode());
    screens().showLeaderBoards();
}
