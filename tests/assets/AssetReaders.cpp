/*
 * Reads PNG and WAV files into plain structs that the asset tests can measure. Pictures are
 * decoded by cairo and kept as packed, premultiplied pixels, which at() turns back into plain
 * colour on request. Sounds are parsed by hand, chunk by chunk, for their length and loudest
 * sample. Both readers set ok last, so check it before using the other fields.
 */
#include "AssetReaders.h"

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

// Undoes cairo's premultiplied alpha: a stored red of 64 at alpha 128 gives 64 * 255 / 128 = 127.
// Zero alpha returns early, as it would divide by zero. x and y must lie inside the picture.
PngImage::Pixel PngImage::at(int x, int y) const {
    uint32_t v = argb[static_cast<size_t>(y) * width + x];
    int a = v >> 24, r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
    if (a == 0) return {0, 0, 0, 0};
    return {r * 255 / a, g * 255 / a, b * 255 / a, a};
}

PngImage readPng(const std::string& file) {
    PngImage img;
    img.file = file;
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    cairo_format_t format = cairo_image_surface_get_format(s);
    // Opaque pictures come back as RGB24, whose top byte means nothing.
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24)) {
        img.width = cairo_image_surface_get_width(s);
        img.height = cairo_image_surface_get_height(s);
        int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        img.argb.resize(static_cast<size_t>(img.width) * img.height);
        // Copied row by row because cairo may pad its rows, while argb holds exactly width pixels
        // for each.
        for (int y = 0; y < img.height; ++y) std::memcpy(&img.argb[static_cast<size_t>(y) * img.width], data + y * stride, img.width * 4);
        if (format == CAIRO_FORMAT_RGB24)
            for (auto& v : img.argb) v |= 0xff000000u;
        img.ok = img.width > 0 && img.height > 0;
    }
    cairo_surface_destroy(s);
    return img;
}

WavInfo readWav(const std::string& file) {
    WavInfo info;
    std::ifstream f(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    auto u16 = [&](size_t at) {
        uint16_t v;
        std::memcpy(&v, bytes.data() + at, 2);
        return v;
    };
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4)) return info;
    // Walk the chunks: espeak-ng and our writer both use fmt then data, but do not rely on it.
    size_t pos = 12;
    bool haveFormat = false;
    while (pos + 8 <= bytes.size()) {
        uint32_t size = u32(pos + 4);
        if (!std::memcmp(bytes.data() + pos, "fmt ", 4) && size >= 16) {
            if (u16(pos + 8) != 1) return info;  // PCM only
            info.channels = u16(pos + 10);
            info.sampleRate = static_cast<int>(u32(pos + 12));
            info.bitsPerSample = u16(pos + 22);
            haveFormat = true;
        } else if (!std::memcmp(bytes.data() + pos, "data", 4) && haveFormat && info.bitsPerSample == 16) {
            // A size larger than the file is cut to the bytes present: data at 36 in a 1044-byte
            // file gives 1000 bytes, 500 samples.
            size_t n = std::min<size_t>(size, bytes.size() - pos - 8) / 2;
            for (size_t i = 0; i < n; ++i) {
                int16_t s;
                std::memcpy(&s, bytes.data() + pos + 8 + i * 2, 2);
                info.peak = std::max(info.peak, std::abs(static_cast<int>(s)));
            }
            // n counts the samples of all channels together, so stereo halves the time.
            info.seconds = static_cast<double>(n) / info.channels / info.sampleRate;
            info.ok = info.channels > 0 && info.sampleRate > 0 && n > 0;
            return info;
        }
        // Chunks are padded to even length: a size of 5 moves on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    return info;
}

std::string assetsFolder() { return VANTRO_BUILD_ASSETS_DIR; }
