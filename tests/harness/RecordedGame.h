// A free-play game played by the careful bot until it reaches a score, recorded as the game
// records every game: a real replay for tests and benchmarks.
#pragma once
#include "protocol/Replay.h"

#include <functional>
#include <string>

/// Plays until the score reaches `targetScore` (or `maxSeconds` of game time pass).
online::Replay recordBotGame(int targetScore, unsigned seed = 7, double maxSeconds = 600);

/// A game played by a bot that only taps when the ball would land well inside a segment of
/// its colour whatever the fall takes a little more or less: it plays as a good player does,
/// by input alone. `stage` empty: free play (on the new player's wheel); else the story stage
/// with `colors` segments, which ends won at 50 points.
struct SkilledGameSetup {
    std::string stage;
    int colors = 3;
    unsigned seed = 7;
    int targetScore = 50;
    double maxSeconds = 900;
};
online::Replay recordSkilledGame(const SkilledGameSetup& setup);

class SceneHarness;
/// The same bot's play in a running game, through taps alone: until the score reaches
/// `targetScore` (false if the game ended first or `maxSeconds` passed).
bool playWell(SceneHarness& h, int targetScore, double maxSeconds = 120);
/// Waits for a moment the same bot would throw at and throws (false if none came).
bool throwWell(SceneHarness& h, double maxSeconds = 10);
/// Taps when the ball would land on another colour: the game is lost (false if it was not).
bool loseByTapping(SceneHarness& h, double maxSeconds = 30);

/// The plain bot plays until the score reaches `targetScore` (or `maxSeconds` pass), then
/// blind taps, one a second, until one misses and the game is lost.
void playThenLose(SceneHarness& h, int targetScore, double maxSeconds = 120);

/// A free-play game lost, continued for gems from the continue dialog (by taps on it), played
/// on for more points and lost again: its replay holds the continue.
struct ContinuedGame {
    online::Replay replay;
    int scoreAtTheLoss = 0;
    bool continued = false;
};
ContinuedGame recordContinuedGame();

class GameControllerScript;
/// A free-play game lost and continued `times` times, each paid `how` by taps on the dialog
/// (from a purse that pays for more than a new player's: 2000 gems, 9 continues, a video
/// always ready), then played on and lost for good. `failure` says what did not happen.
struct PaidContinues {
    online::Replay replay;
    int score = 0;
    std::string stateHash;  // the recording game's at its end
    std::string failure;
};
PaidContinues recordPaidContinues(const char* option, bool byVideo, int times);

/// A free-play game paused twice by a screen (`open`, then `close` after `pausedSeconds`):
/// once with the ball waiting, once with it falling; then played on and lost.
struct PausedGame {
    online::Replay replay;
    int score = 0;
    std::string stateHash;  // the recording game's at its end
    std::string failure;
};
using ScreenStep = std::function<void(GameControllerScript&, SceneHarness&)>;
PausedGame recordPausedGame(const ScreenStep& open, const ScreenStep& close, double pausedSeconds);
/// A free-play game paused by the store while the wheel pulses, a video for gems watched
/// there to the end, then played on and lost.
PausedGame recordGameWithAVideoInTheStore();
