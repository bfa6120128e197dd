// Reading generated files back: PNG pixels through cairo, WAV headers by hand.
#pragma once
#include <cstdint>
#include <string>

struct PngImage {
    int width = 0, height = 0;
    bool ok = false;
    /// Straight (not premultiplied) 8-bit RGBA of one pixel.
    struct Pixel {
        int r, g, b, a;
    };
    Pixel at(int x, int y) const;
    std::string file;

private:
    friend PngImage readPng(const std::string&);
    std::basic_string<uint32_t> argb;
};

PngImage readPng(const std::string& file);

struct WavInfo {
    bool ok = false;
    int channels = 0, sampleRate = 0, bitsPerSample = 0;
    double seconds = 0;
    int peak = 0;  ///< largest absolute 16-bit sample
};

WavInfo readWav(const std::string& file);

/// The generated assets folder of this build.
std::string assetsFolder();
