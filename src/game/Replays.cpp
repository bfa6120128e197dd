/*
 * Keeps the replay recorder in step with the game: beginReplay fixes the seed and opens a
 * recording, continues and pauses are marked in it, and endReplayWithHighScore hands a snapshot to
 * highScoreReplayHook. A watched replay is only seeded, and applyRecordedPause sets its pauses
 * without marking them.
 */
#include "game/GameControllerScript.h"
#include "game/ReplayRecorder.h"
#include "progress/Settings.h"

void GameControllerScript::beginReplay() {
    // A seed of its own per game, so a replay needs nothing from what was played before it.
    const std::uint32_t seed = nextGameSeed ? *nextGameSeed : engine().random().generator()();
    nextGameSeed.reset();
    if (isWatchingReplay()) {
        // Someone else's game: seeded as it was, never recorded as the player's.
        if (replayRecorder) replayRecorder.reset();
        seedGameRandomness(engine(), seed);
        return;
    }
    if (!replayRecorder) replayRecorder = std::make_shared<ReplayRecorder>(engine());
    replayRecorder->begin(static_cast<int>(Settings::currentGameMode), Settings::getWheelNameInCurrentMode(),
                          Settings::getColorsForWheelInCurrentMode(), seed, Settings::gamesPlayedValue);
}

void GameControllerScript::markReplayContinue() {
    if (replayRecorder) replayRecorder->markContinue(continuePayment);
    // Cleared even without a recorder, so the payment cannot stick to a later continue.
    continuePayment = 0;
}

// isGamePaused must already hold the new value: it is compared with wasPaused, and a call that
// changed nothing leaves no mark.
void GameControllerScript::notePauseChange(bool wasPaused, bool holdsContinue) {
    if (wasPaused == isGamePaused || !replayRecorder || !replayRecorder->recording() || isWatchingReplay()) return;
    const bool stepped = replayFrameStepped_ == replayRecorder->currentFrame() + 1;
    replayRecorder->markPause(isGamePaused, holdsContinue, stepped);
}

void GameControllerScript::applyRecordedPause(bool paused, bool holdsContinue) {
    isGamePaused = paused;
    if (paused && holdsContinue) isContinuePaused = true;
}

void GameControllerScript::endReplayWithHighScore() {
    if (isWatchingReplay() || !replayRecorder || !replayRecorder->recording() || !highScoreReplayHook) return;
    highScoreReplayHook(replayRecorder->snapshot(scoreValue, levelValue));
}
