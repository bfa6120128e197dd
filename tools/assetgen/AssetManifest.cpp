/*
 * Builds the full list of images and sounds from the catalogues that define them, and turns each
 * entry into a file path. A new wheel, sprite, icon size or sound joins the list through its own
 * catalogue, without a change here. Images are added before sounds, and that order must be kept.
 */
#include "AssetManifest.h"

#include "AppIcon.h"
#include "Backgrounds.h"
#include "MenuSprites.h"
#include "Sounds.h"
#include "VoiceLines.h"
#include "themes/WheelCatalog.h"

namespace assetgen {

std::string imageFile(const std::string& resourcePath) { return resourcePath + ".png"; }
std::string soundFile(const std::string& soundName) { return "Sounds/" + soundName + ".wav"; }

std::string assetFile(const AssetEntry& entry) { return entry.kind == AssetKind::Image ? imageFile(entry.name) : soundFile(entry.name); }

std::vector<AssetEntry> assetManifest() {
    std::vector<AssetEntry> out;
    auto image = [&out](std::string name) { out.push_back({std::move(name), AssetKind::Image}); };
    auto sound = [&out](std::string name) { out.push_back({std::move(name), AssetKind::Sound}); };

    for (std::string_view w : WheelCatalog::wheelNames()) {
        std::string wheel(w);
        // Both ends are included. For Vantro with 4 colours this adds "PlayerThemes/Wheels/4
        // colors/Vantro/Wheel" and "PlayerThemes/Colors/Vantro/4".
        for (int n = WheelCatalog::MIN_COLORS; n <= WheelCatalog::MAX_COLORS; ++n) {
            image("PlayerThemes/Wheels/" + std::to_string(n) + " colors/" + wheel + "/Wheel");
            image("PlayerThemes/Colors/" + wheel + "/" + std::to_string(n));
        }
        image("PlayerThemes/PlayButtons/" + wheel);
        for (const char* color : {"Red", "Green", "Yellow", "Blue", "White"}) image("PlayerThemes/Dots/" + wheel + "/" + color + "Dot");
    }
    // Numbered backgrounds count from 1, and each has an icon of the same number; the themed ones
    // below add no icon here.
    for (int i = 1; i <= GEOMETRIC_BACKGROUNDS; ++i) {
        image("Backgrounds/" + std::to_string(i));
        image("Backgrounds/Icons/" + std::to_string(i));
    }
    for (std::string_view theme : themedBackgroundNames()) image("Backgrounds/" + std::string(theme));
    for (const auto& s : menuSprites()) image(std::string(s.path));
    for (int size : appIconSizes()) image(appIconPath(size));

    for (const auto& r : soundEffects()) sound(std::string(r.name));
    for (const auto& r : musicLoops()) sound(std::string(r.name));
    // Each voice line is listed twice, under its plain name and with the Polish prefix.
    for (const auto& v : voiceLines()) {
        sound(std::string(v.name));
        sound(std::string(POLISH_VOICE_PREFIX) + std::string(v.name));
    }
    return out;
}

}  // namespace assetgen
