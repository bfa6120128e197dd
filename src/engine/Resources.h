// Resources found by path under the assets folder: "PlayerThemes/Dots/Gear/BlueDot" is the
// file <assets>/PlayerThemes/Dots/Gear/BlueDot.png; a sound "ball_scored" is
// <assets>/Sounds/ball_scored.wav. A missing resource is null, never an error.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Sprite {
    std::string path;           // the resource path it was loaded by
    std::string file;           // the PNG on disk
    int width = 0, height = 0;  // pixels
    float pixelsPerUnit = 100;
    mutable void* rendererData = nullptr;  // owned by the renderer
    float worldWidth() const { return width / pixelsPerUnit; }
    float worldHeight() const { return height / pixelsPerUnit; }
};

struct AudioClip {
    std::string name;
    std::string file;
    float length = 0;                    // seconds
    mutable void* deviceData = nullptr;  // owned by the audio device
};

class Resources {
public:
    explicit Resources(std::string assetsFolder = defaultAssetsFolder());
    const std::string& folder() const { return folder_; }
    void setFolder(std::string folder);

    /// The sprite at that path, or null when there is no such image.
    const Sprite* loadSprite(const std::string& path);
    /// The sound or voice of that name, or null.
    const AudioClip* loadClip(const std::string& name);
    bool exists(const std::string& relativeFile) const;
    /// The sprite paths asked for that had no picture, in the order first asked.
    const std::vector<std::string>& missingSprites() const { return missingSprites_; }

    /// VANTRO_ASSETS when set; else the installed assets beside this executable
    /// (<prefix>/share/vantro-wheel for <prefix>/bin/vantro-wheel); else the build's folder.
    static std::string defaultAssetsFolder();
    /// <prefix>/share/vantro-wheel for the executable <prefix>/bin/NAME when it holds the
    /// string tables; "" otherwise.
    static std::string installedAssetsFolder(const std::string& executable);

private:
    std::string folder_;
    std::map<std::string, std::unique_ptr<Sprite>> sprites_;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
    std::vector<std::string> missingSprites_;
};

}  // namespace engine
