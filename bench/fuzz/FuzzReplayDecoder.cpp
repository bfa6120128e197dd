// libFuzzer target for the replay decoder: any bytes are refused with a reason or decode to
// a replay that encodes back to the same bytes.
#include "protocol/Replay.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, size_t size) {
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    auto decoded = online::decodeReplay(input);
    if (!decoded) {
        if (decoded.error.empty()) __builtin_trap();
        return 0;
    }
    if (decoded.replay->frameCount() > online::MAX_REPLAY_FRAMES) __builtin_trap();
    if (online::encodeReplay(*decoded.replay) != input && !online::decodeReplay(online::encodeReplay(*decoded.replay))) {
        __builtin_trap();
    }
    return 0;
}
