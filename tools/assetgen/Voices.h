// Spoken voice messages through espeak-ng.
#pragma once
#include <string>
#include <string_view>

namespace assetgen {

/// Speaks `text` with espeak-ng voice `voice` ("en", "pl") into the WAV `file`.
/// Throws with espeak-ng's complaint when it fails or is not installed.
void speak(std::string_view voice, std::string_view text, const std::string& file);

}  // namespace assetgen
