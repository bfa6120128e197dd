// The tables of synthesised sounds: effects (SoundEffects.cpp) and loops (MusicLoops.cpp).
// Each recipe is pure given its random generator, so every build writes the same files.
#pragma once
#include <random>
#include <span>
#include <string_view>

#include "Synth.h"

namespace assetgen {

struct SoundRecipe {
    std::string_view name;  ///< the sound's name, written as Sounds/<name>.wav
    Buffer (*make)(std::mt19937& rng);
};

std::span<const SoundRecipe> soundEffects();
/// The main music and the summer, Halloween and Christmas background sounds; each loops seamlessly.
std::span<const SoundRecipe> musicLoops();

}  // namespace assetgen
