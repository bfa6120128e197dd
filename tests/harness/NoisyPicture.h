// An ARGB8888 picture of random texels, a quarter of them clear and a quarter opaque: every
// branch of a blend sees its case. The caller frees it.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <random>

inline SDL_Surface* noisyPicture(int w, int h, std::mt19937& rng) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = static_cast<std::uint32_t>(rng());
            if (rng() % 4 == 0) p &= 0x00FFFFFFu;
            if (rng() % 4 == 0) p |= 0xFF000000u;
            row[x] = p;
        }
    }
    return s;
}
