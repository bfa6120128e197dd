// House video campaigns: a folder of descriptions (NAME.json: id, title, video, link, weight)
// beside their WebM files. The listing is read again whenever the folder changes, so an
// operator adds a campaign by dropping its two files in, with no restart.
#pragma once
#include "server/Answer.h"
#include "server/ServerLog.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct Campaign {
    std::string id, title, video, link;
    double weight = 1;
    long long bytes = 0;  // the video file's length
};

class Campaigns {
public:
    static constexpr std::string_view PREFIX = "/ads/";
    static constexpr std::string_view LISTING = "campaigns.json";
    static constexpr std::string_view FILES = "files/";
    static constexpr long long MAX_VIDEO_BYTES = 48LL << 20;

    Campaigns(std::string folder, ServerLog& log);

    /// The answer to a GET of PREFIX + `path`: the listing, a listed video, or 404.
    Answer answer(std::string_view path);
    /// The campaigns listed now (the folder is read again when it changed).
    std::vector<Campaign> list();

private:
    void refresh();
    std::string folder_;
    ServerLog& log_;
    std::chrono::steady_clock::time_point scanned_{};
    std::mutex mutex_;
    std::filesystem::file_time_type seen_{};
    std::vector<Campaign> campaigns_;
    std::string listing_;
};

}  // namespace server
