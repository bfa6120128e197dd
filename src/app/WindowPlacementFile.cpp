/*
 * Keeps the window placement as a JSON object of four bounded whole numbers and a boolean. Loading
 * is all or nothing: one missing, mistyped or out-of-range entry gives the default placement and a
 * log line, while a file that cannot be opened gives it silently. Saving writes a side file and
 * renames it over the old one.
 */
#include "app/WindowPlacementFile.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace windowfile {

namespace {
// Larger than any display made; a value beyond this is damage, not a window.
constexpr int LIMIT = 100000;

// Reads as long long so the range is checked before narrowing to int; out changes only on success.
bool inRange(const nlohmann::json& j, const char* key, int low, int& out) {
    if (!j.contains(key) || !j[key].is_number_integer()) return false;
    const auto v = j[key].get<long long>();
    if (v < low || v > LIMIT) return false;
    out = static_cast<int>(v);
    return true;
}
}  // namespace

std::string pathIn(const std::string& folder) { return (std::filesystem::path(folder) / "window.json").string(); }

render::WindowPlacement load(const std::string& file) {
    render::WindowPlacement p;
    std::ifstream in(file);
    if (!in) return p;
    // The false turns parse exceptions off: broken text gives a discarded value, tested below.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    // Filled apart from p, so values read before a bad entry do not reach the caller.
    render::WindowPlacement read;
    if (j.is_discarded() || !j.is_object() || !inRange(j, "x", -LIMIT, read.x) || !inRange(j, "y", -LIMIT, read.y) ||
        !inRange(j, "width", 1, read.width) || !inRange(j, "height", 1, read.height) || !j.contains("fullscreen") ||
        !j["fullscreen"].is_boolean()) {
        engine::Log::line("Window placement in " + file + " is damaged; the window opens at its default place");
        return p;
    }
    read.fullscreen = j["fullscreen"].get<bool>();
    read.placed = true;
    return read;
}

bool save(const std::string& file, const render::WindowPlacement& p) {
    // An unplaced window leaves the old file untouched.
    if (!p.placed) return false;
    const nlohmann::json j = {{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
    const std::string temp = file + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!(out << j.dump(2) << '\n')) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

}  // namespace windowfile
