/*
 * Keeps a list of video campaigns in step with a folder and answers requests for the listing and
 * the videos. list() and answer() both take the mutex and call refresh(), which returns early
 * while the last scan is still good and otherwise rebuilds the campaigns and their JSON text
 * together. A video is served only when its name belongs to a listed campaign, so the checks made
 * during the scan also decide what can be fetched.
 */
#include "server/Campaigns.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace server {
namespace fs = std::filesystem;

namespace {

constexpr size_t MAX_DESCRIPTION_BYTES = 16 * 1024;
constexpr size_t MAX_CAMPAIGNS = 64;

// A video is named by a plain file name in the folder: nothing that climbs out of it.
bool plainWebmName(const std::string& name) {
    // Refusing a leading dot rules out ".." and hidden files, and the character set below has no
    // slash or backslash.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')) return false;
    return name.size() > 5 && name.ends_with(".webm");
}

bool plainId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

// Reads one byte more than the limit so the caller can tell "too long" from "just fits": a result
// of 16385 bytes means the file exceeds 16384. A file that cannot be opened gives an empty string,
// which the JSON parser then rejects.
std::string readSmall(const fs::path& file, size_t limit) {
    std::ifstream in(file, std::ios::binary);
    std::string text(limit + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

}  // namespace

Campaigns::Campaigns(std::string folder, ServerLog& log) : folder_(std::move(folder)), log_(log) {}

// Call with mutex_ held: it replaces the members that both public methods read.
void Campaigns::refresh() {
    std::error_code ec;
    // Copying or renaming files into the folder moves its time, the cheap test of a change.
    const auto stamp = fs::last_write_time(folder_, ec);
    // A missing or unreadable folder counts as having no campaigns. Resetting seen_ lets the
    // folder be scanned again once it returns.
    if (ec) {
        campaigns_.clear();
        listing_ = R"({"campaigns":[]})";
        seen_ = {};
        return;
    }
    // A file written in place leaves the folder's time alone: look again every few seconds too.
    const auto now = std::chrono::steady_clock::now();
    // The first call finds listing_ empty and scans. After that a changed folder time causes a
    // scan at once, and an unchanged one after two seconds.
    if (stamp == seen_ && !listing_.empty() && now - scanned_ < std::chrono::seconds(2)) return;
    // The time was read before the scan, so a file that arrives during it moves the folder past
    // seen_ and the next call looks again.
    seen_ = stamp;
    scanned_ = now;
    std::vector<fs::path> descriptions;
    for (auto it = fs::directory_iterator(folder_, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") descriptions.push_back(it->path());
    // Directory order is unspecified. Sorting makes it repeatable which campaigns fall within the
    // limit and which of two equal ids is kept: with a.json and b.json, a.json wins.
    std::sort(descriptions.begin(), descriptions.end());
    std::vector<Campaign> found;
    for (const auto& d : descriptions) {
        if (found.size() >= MAX_CAMPAIGNS) break;
        const std::string text = readSmall(d, MAX_DESCRIPTION_BYTES);
        if (text.size() > MAX_DESCRIPTION_BYTES) {
            log_.line("campaigns: " + d.filename().string() + " is too long; left out");
            continue;
        }
        try {
            // at() throws when id or video is missing, and value() fills in an absent optional
            // field but throws on a wrong type. Either way the catch below logs this file and the
            // loop goes on with the next.
            auto j = nlohmann::json::parse(text);
            Campaign c{j.at("id").get<std::string>(), j.value("title", ""), j.at("video").get<std::string>(),
                       j.value("link", ""), j.value("weight", 1.0), 0};
            if (!plainId(c.id) || !plainWebmName(c.video) || !(c.weight > 0 && c.weight <= 1000)) {
                log_.line("campaigns: " + d.filename().string() + " has a bad id, video name or weight; left out");
                continue;
            }
            const fs::path video = fs::path(folder_) / c.video;
            std::error_code sizeError;
            if (!fs::is_regular_file(video, sizeError)) continue;  // its video may still be on its way
            c.bytes = static_cast<long long>(fs::file_size(video, sizeError));
            // Empty videos and those over 48 MiB (50331648 bytes) are left out without a log line.
            // Each scan measures again, so a file still being copied is reconsidered later.
            if (sizeError || c.bytes <= 0 || c.bytes > MAX_VIDEO_BYTES) continue;
            bool duplicate = false;
            for (auto& f : found) duplicate = duplicate || f.id == c.id;
            if (!duplicate) found.push_back(std::move(c));
        } catch (const std::exception& e) {
            log_.line("campaigns: " + d.filename().string() + " unreadable: " + e.what());
        }
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto& c : found)
        list.push_back({{"id", c.id}, {"title", c.title}, {"video", c.video}, {"link", c.link}, {"weight", c.weight},
                        {"bytes", c.bytes}});
    nlohmann::ordered_json doc;
    doc["campaigns"] = std::move(list);
    listing_ = doc.dump();
    // The listing is built first because this move empties found.
    campaigns_ = std::move(found);
}

// Returns a copy, which the caller can use after the lock is released while another thread
// refreshes.
std::vector<Campaign> Campaigns::list() {
    std::lock_guard lock(mutex_);
    refresh();
    return campaigns_;
}

Answer Campaigns::answer(std::string_view path) {
    // Stays empty unless a listed video matches, and empty leads to the 404 at the end.
    fs::path video;
    {
        std::lock_guard lock(mutex_);
        refresh();
        if (path == LISTING) return Answer::json(listing_);
        if (path.starts_with(FILES)) {
            const std::string name(path.substr(FILES.size()));
            for (const auto& c : campaigns_)
                if (c.video == name) video = fs::path(folder_) / c.video;
        }
    }
    // Read outside the lock: one slow read holds up no other campaign request.
    if (!video.empty()) {
        std::ifstream in(video, std::ios::binary);
        std::ostringstream body;
        body << in.rdbuf();
        // If the file vanished after the lookup, the failed open leaves the stream neither good
        // nor at its end, and the request falls through to the 404.
        if (in.good() || in.eof()) return Answer{200, body.str(), "video/webm"};
    }
    return Answer{404, "not found", "text/plain; charset=utf-8"};
}

}  // namespace server
