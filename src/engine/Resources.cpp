/*
 * Finds images and sounds under the assets folder and reads just enough of each file's header to
 * know its pixel size or length in seconds; pixels and samples are not decoded here. Each load
 * looks in its map first, and on a first request builds the entry and stores it, null included, so
 * a missing file is looked for once. The maps own the sprites and clips, and callers hold plain
 * pointers into them until setFolder() or destruction frees them. The static functions choose the
 * starting folder from the environment, the installed tree or a fallback.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {
// The first 24 bytes are enough: 8 of signature, 4 of chunk length, the chunk type at 12, then
// width at 16 and height at 20. A shorter file or a zero size fails.
bool readPngSize(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    static const unsigned char SIG[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (std::memcmp(head, SIG, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    // PNG stores integers with the high byte first: 00 00 01 00 is 256.
    auto be = [&](int at) { return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3]; };
    w = be(16);
    h = be(20);
    return w > 0 && h > 0;
}

// Walks the chunks until "data" and divides its size by the byte rate taken from "fmt ": 176400
// bytes at 88200 per second last 2 seconds. Any malformed or cut-off file gives 0, as does a
// "data" chunk met before "fmt ".
float wavLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return 0;
    std::uint32_t byteRate = 0;
    while (in) {
        char id[4];
        std::uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) break;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) return 0;
            std::memcpy(&byteRate, fmt + 8, 4);
            // Steps over what is left of the chunk, plus the pad byte that follows an odd size;
            // without the pad the next chunk id would be read one byte off.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}
// Ogg Vorbis (the browser build's sounds): the last page's granule position counts the
// samples, the identification header gives the rate.
float oggLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    // 58 bytes hold a 27-byte page header, a one-entry segment table and the 30-byte
    // identification header.
    if (!in || size < 58) return 0;
    unsigned char head[58];
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "OggS", 4) != 0) return 0;
    const size_t packet = 27 + head[26];  // the page header and its segment table
    if (packet + 16 > sizeof head || std::memcmp(head + packet, "\x01vorbis", 7) != 0) return 0;
    // The rate follows the packet type (1 byte), "vorbis" (6), the version (4) and the channel
    // count (1), hence offset 12, low byte first.
    const unsigned char* r = head + packet + 12;
    const std::uint32_t rate = r[0] | (r[1] << 8) | (r[2] << 16) | (static_cast<std::uint32_t>(r[3]) << 24);
    // An Ogg page is smaller than 64 KiB, so the start of the last page lies within this tail.
    const std::streamoff tail = std::min<std::streamoff>(size, 65536);
    std::string end(static_cast<size_t>(tail), '\0');
    in.seekg(size - tail);
    if (!rate || !in.read(end.data(), tail)) return 0;
    const size_t last = end.rfind("OggS");
    if (last == std::string::npos || last + 14 > end.size()) return 0;
    std::uint64_t samples = 0;
    // The granule position is 8 bytes at offset 6 of the page, low byte first, so the loop starts
    // from the highest byte.
    for (int i = 7; i >= 0; --i) samples = (samples << 8) | static_cast<unsigned char>(end[last + 6 + i]);
    return static_cast<float>(static_cast<double>(samples) / rate);
}
}  // namespace

Resources::Resources(std::string assetsFolder) : folder_(std::move(assetsFolder)) {}

// Frees every sprite and clip handed out so far; pointers from earlier loads must not be used
// after this call.
void Resources::setFolder(std::string folder) {
    folder_ = std::move(folder);
    sprites_.clear();
    clips_.clear();
}

std::string Resources::installedAssetsFolder(const std::string& executable) {
    std::error_code ec;
    if (executable.empty()) return {};
    // bin/vantro-wheel next to share/vantro-wheel: the installed tree may move as a whole.
    auto folder = std::filesystem::path(executable).parent_path().parent_path() / "share" / "vantro-wheel";
    return std::filesystem::is_directory(folder / "lang", ec) ? folder.string() : std::string();
}

std::string Resources::defaultAssetsFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("VANTRO_ASSETS"); env && *env) return env;
    std::error_code ec;
    // When the link can't be read, the empty path makes installedAssetsFolder() answer "" and the
    // fallback below is used.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (std::string installed = installedAssetsFolder(ec ? std::string() : self.string()); !installed.empty()) return installed;
#ifdef VANTRO_BUILD_ASSETS_DIR
    // Development: the binary runs from the build folder that generated the assets.
    return VANTRO_BUILD_ASSETS_DIR;
#else
    return "assets";
#endif
}

bool Resources::exists(const std::string& relativeFile) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(folder_) / relativeFile, ec);
}

const Sprite* Resources::loadSprite(const std::string& path) {
    auto it = sprites_.find(path);
    if (it != sprites_.end()) return it->second.get();
    std::unique_ptr<Sprite> sprite;
    // Paths come from game data; never let one climb out of the assets folder.
    if (path.find("..") == std::string::npos) {
        std::string file = (std::filesystem::path(folder_) / (path + ".png")).string();
        int w = 0, h = 0;
        if (readPngSize(file, w, h)) {
            sprite = std::make_unique<Sprite>();
            sprite->path = path;
            sprite->file = file;
            sprite->width = w;
            sprite->height = h;
        }
    }
    // Reached once per path, because the null stored next answers later requests from the map.
    if (!sprite) missingSprites_.push_back(path);
    return sprites_.emplace(path, std::move(sprite)).first->second.get();
}

// Unlike loadSprite(), keeps no list of misses. A file that exists but whose header can't be read
// still gives a clip, with length 0.
const AudioClip* Resources::loadClip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second.get();
    std::unique_ptr<AudioClip> clip;
    if (name.find("..") == std::string::npos && !name.empty()) {
        // WAV on the desktop; the browser build ships the same sounds as Ogg Vorbis.
        const auto base = std::filesystem::path(folder_) / "Sounds";
        std::error_code ec;
        for (const char* extension : {".wav", ".ogg"}) {
            std::string file = (base / (name + extension)).string();
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            clip = std::make_unique<AudioClip>();
            clip->name = name;
            clip->file = file;
            clip->length = extension[1] == 'w' ? wavLength(file) : oggLength(file);
            break;
        }
    }
    return clips_.emplace(name, std::move(clip)).first->second.get();
}

}  // namespace engine
