// libFuzzer target for the re-play itself: bytes that decode to a replay are played by the
// game's own simulation, as the server's check plays them, within a frame budget.
// Invariants: nothing crashes or trips a sanitizer, and the same replay played twice ends the
// same (a check that depends on anything but the replay would prove nothing).
#include "engine/Log.h"
#include "game/ReplaySimulation.h"
#include "progress/AppConfig.h"
#include "protocol/Replay.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {
constexpr int BUDGET_CHECKS = 24;  // the simulation asks every 256 frames: about 100 s of play

ReplayOutcome play(const online::Replay& replay) {
    int checks = 0;
    return simulateReplay(replay, "", [&checks] { return ++checks <= BUDGET_CHECKS; });
}

// Games that reach the dialogs, continues, videos and pauses, so the fuzzer starts past them.
void writeSeeds(const std::string& folder) {
    using K = online::ReplayEventKind;
    for (int variant = 0; variant < 4; ++variant) {
        online::Replay r;
        r.gameVersion = AppConfig::APP_VERSION;
        r.mode = variant == 3 ? 3 : 1;
        r.stage = variant == 3 ? "Hearts" : "Circle";
        r.colors = 3;
        r.seed = 7 + variant;
        r.gamesPlayed = variant;
        for (int f = 0; f < 1500; ++f) r.addStep(1.0 / 60.0);
        for (std::uint32_t f = 60; f < 1400; f += 45) {
            r.events.push_back({f, K::PointerDown, 270, 480});
            r.events.push_back({f + 1, K::PointerUp});
            if (variant == 1 && f == 600) r.events.push_back({f + 2, K::Pause, 1});
            if (variant == 1 && f == 690) r.events.push_back({f + 2, K::Resume});
            if (variant == 2 && f == 420) r.events.push_back({f + 1, K::Continue, static_cast<std::int32_t>(variant)});
        }
        std::ofstream(folder + "/seed-" + std::to_string(variant), std::ios::binary) << online::encodeReplay(r);
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setQuiet(true);
    if (const char* seeds = std::getenv("VANTRO_FUZZ_SEEDS")) writeSeeds(seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size) {
    auto decoded = online::decodeReplay(std::string(reinterpret_cast<const char*>(bytes), size));
    if (!decoded) return 0;
    const ReplayOutcome first = play(*decoded.replay);
    const ReplayOutcome again = play(*decoded.replay);
    if (first.finished != again.finished || first.score != again.score || first.stateHash != again.stateHash) __builtin_trap();
    return 0;
}
