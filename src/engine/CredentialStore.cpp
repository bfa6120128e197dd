/*
 * Holds keys and secrets in a map backed by one JSON file. The constructor makes the folder and
 * loads the file once; after that get answers from memory, while set and remove change the map and
 * then rewrite the whole file. A missing file gives an empty store, and one that holds no JSON
 * object is renamed aside if possible.
 */
#include "engine/CredentialStore.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr mode_t OWNER_ONLY = S_IRUSR | S_IWUSR;

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        // write may take only part of the data, so each round goes on from done; a call
        // interrupted by a signal is repeated.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

CredentialStore::CredentialStore(const std::string& folder) {
    std::error_code ec;
    // With ec the call does not throw; a folder that could not be made shows up later as a failed
    // write.
    fs::create_directories(folder, ec);
    filePath_ = (fs::path(folder) / FILE_NAME).string();
    load();
}

CredentialStore CredentialStore::besidePrefs(const PlayerPrefs& prefs) { return CredentialStore(prefs.folder()); }

void CredentialStore::load() {
    // O_NOFOLLOW makes open fail when the file itself is a symbolic link; O_CLOEXEC closes the
    // descriptor on exec.
    int fd = ::open(filePath_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // No file yet is normal on a first run, so only other errors are logged.
        if (errno != ENOENT) Log::line("CredentialStore: cannot read " + filePath_ + ": " + std::strerror(errno));
        return;
    }
    struct stat st {};
    // 077 picks the permission bits of group and others: 0644 leaves 044 and is tightened, 0600
    // leaves 0.
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) {
        ::fchmod(fd, OWNER_ONLY);
        Log::line("CredentialStore: " + filePath_ + " was readable by others; made it owner-only");
    }
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);

    // The false turns exceptions off: bad or empty text gives a discarded value, which fails the
    // is_object test below.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        // Keep the unreadable file (still owner-only) for whoever wants to look at it.
        char stamp[32];
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        std::string target = filePath_ + ".broken-" + stamp;
        std::error_code ec;
        fs::rename(filePath_, target, ec);
        Log::line("CredentialStore: " + filePath_ + " is unreadable; " + (ec ? "left it in place" : "moved it to " + target) +
                  " and starting empty");
        return;
    }
    for (auto& [key, value] : json.items())
        if (value.is_string()) values_[key] = value.get<std::string>();
}

std::string CredentialStore::get(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

bool CredentialStore::set(const std::string& key, const std::string& value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return true;
    values_[key] = value;
    if (writeFile()) return true;
    Log::line("CredentialStore: could not store " + key);
    return false;
}

bool CredentialStore::remove(const std::string& key) {
    // A key that is not there counts as removed, and the file is not touched.
    if (values_.erase(key) == 0) return true;
    return writeFile();
}

bool CredentialStore::writeFile() const {
    // Written beside the file and renamed over it: a crash leaves the old or the new secret,
    // never half of one. The file is created owner-only, so the secret is never exposed.
    std::string temp = filePath_ + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, OWNER_ONLY);
    if (fd < 0) return false;
    nlohmann::json json = nlohmann::json::object();
    for (auto& [key, value] : values_) json[key] = value;
    // The mode passed to open applies only to a newly created file, so fchmod covers a leftover
    // one too. fsync comes before the rename, so the final name is not given to data still waiting
    // to be written out.
    bool ok = ::fchmod(fd, OWNER_ONLY) == 0 && writeAll(fd, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) &&
              ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), filePath_.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

}  // namespace engine
