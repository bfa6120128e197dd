// A recorded game: what it takes to play it again frame for frame (the build that played it,
// how it began, the seed, each frame's time step and the input edges), in a compact binary
// form the game uploads and the server re-plays.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace online {

/// What happened in one frame of a replay, before that frame ran.
enum class ReplayEventKind : std::uint8_t {
    PointerDown = 0,  // with the pointer position in screen pixels
    PointerUp = 1,
    TapKey = 2,       // the press key, not taken by a widget
    Continue = 3,     // the player took the offered continue (`x`: how it was paid); the game goes on
    Pause = 4,        // a screen in front of the game stopped it from this frame's game step on
                      // (`x` 1: the continue countdown waits too)
    Resume = 5,       // the screens in front of the game let it go on
    ClockHeld = 6,    // `x` 1: from this frame on a video covers the game and holds its clock; 0: no more
};

/// How a continue was paid. Played again, a continue paid by gems or from the stock is
/// granted whatever the new player's purse holds, and one paid by a video is played as a
/// video watched to the end: a replay proves the score, not the purse.
enum class ContinuePayment : std::int32_t {
    Unknown = 0,  // a replay of a game that did not say: its own clicks pay as they can
    Stock = 1,
    Gems = 2,
    Video = 3,
};

struct ReplayEvent {
    std::uint32_t frame = 0;
    ReplayEventKind kind = ReplayEventKind::PointerDown;
    std::int32_t x = 0, y = 0;
    bool operator==(const ReplayEvent&) const = default;
};

/// Consecutive frames with the same time step.
struct ReplayStepRun {
    double seconds = 0;  // kept bit for bit: a rounded step would play a different game
    std::uint32_t frames = 0;
    bool operator==(const ReplayStepRun&) const = default;
};

struct Replay {
    std::string gameVersion;
    int mode = 0;     // a GameMode value
    std::string stage;  // the wheel the game is played on (a story stage or the free-play pick)
    int colors = 2;   // segments of the wheel, 2 to 5
    std::uint32_t seed = 0;
    int gamesPlayed = 0;  // games finished before this one (the first games teach, later ones do not)
    int score = 0;    // what the recording game ended on (shown when watching)
    int level = 0;
    std::vector<ReplayStepRun> steps;
    std::vector<ReplayEvent> events;  // in frame order

    std::uint32_t frameCount() const;
    /// Continues paid with `how`.
    int continuesPaidWith(ContinuePayment how) const;
    /// Appends one frame's step, joining it to the last run when equal.
    void addStep(double seconds);
    bool operator==(const Replay&) const = default;
};

/// Limits every decoder enforces, whoever sent the bytes.
inline constexpr std::size_t MAX_REPLAY_BYTES = 256 * 1024;
inline constexpr std::uint32_t MAX_REPLAY_FRAMES = 60u * 60u * 60u;  // an hour at 60 frames a second
inline constexpr double MAX_REPLAY_STEP_SECONDS = 0.25;  // a frame longer is a stall, not play
inline constexpr std::size_t MAX_REPLAY_VERSION_CHARS = 32;

std::string encodeReplay(const Replay& replay);

struct ReplayDecoded {
    std::optional<Replay> replay;
    std::string error;  // why it was refused; empty when decoded
    bool newerFormat = false;  // refused only because a newer build wrote it, in a format this one cannot read
    explicit operator bool() const { return replay.has_value(); }
};
/// Refuses (with a reason) anything not a well-formed replay within the limits.
ReplayDecoded decodeReplay(std::string_view bytes);

}  // namespace online
