// Encodes a picture sequence and a mono sound track into one WebM file (VP8 and Vorbis)
// with FFmpeg's libraries.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct WebmClip {
    int width = 540, height = 960;
    int fps = 30;
    int frames = 0;
    int bitRate = 900'000;  // bits per second of picture
    /// Draws frame `index` into a BGRA buffer (cairo's ARGB32) of `stride` bytes a row.
    std::function<void(int index, uint8_t* bgra, int stride)> draw;
    std::vector<float> sound;  // mono, 44.1 kHz, -1..1
};

/// Writes through a temporary file; throws std::runtime_error on failure.
void writeWebm(const std::string& file, const WebmClip& clip);

}  // namespace assetgen
