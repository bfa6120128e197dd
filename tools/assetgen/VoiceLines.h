// What each spoken voice message says, in English and in Polish. The Polish recordings are
// the same names with the "pl_" prefix.
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace assetgen {

struct VoiceLine {
    std::string_view name;     ///< e.g. "voice_perfect"
    std::string_view english;  ///< e.g. "Perfect!"
    std::string_view polish;   ///< e.g. "Idealnie!"
};

std::span<const VoiceLine> voiceLines();

constexpr std::string_view POLISH_VOICE_PREFIX = "pl_";

}  // namespace assetgen
