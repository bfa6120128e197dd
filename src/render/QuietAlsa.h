// ALSA's library prints its own errors straight to stderr (a dozen "ALSA lib ..." lines on a
// machine without a sound card) before SDL reports the failure. The mixer says it once.
#pragma once

namespace render {

/// Mutes alsa-lib's error printing for this process, if alsa-lib is there at all.
void quietAlsa();

}  // namespace render
