// Every resource the game loads by path or name, and the file each one lives in under the
// assets folder: an image "A/B/C" is A/B/C.png, a sound or voice N is Sounds/N.wav.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

enum class AssetKind { Image, Sound };

struct AssetEntry {
    std::string name;  ///< the resource path or sound name the game asks for
    AssetKind kind;
};

/// All of them, images first; the generator writes exactly these.
std::vector<AssetEntry> assetManifest();

/// The entry's file relative to the assets folder.
std::string assetFile(const AssetEntry& entry);
std::string imageFile(const std::string& resourcePath);
std::string soundFile(const std::string& soundName);

}  // namespace assetgen
