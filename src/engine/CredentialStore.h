// Secret values kept apart from the preferences, in one file only its owner can read (0600),
// replaced atomically on every write. Values never reach the log.
#pragma once
#include <map>
#include <string>

namespace engine {

class PlayerPrefs;

class CredentialStore {
public:
    static constexpr const char* FILE_NAME = "credentials.json";

    /// The credential file inside `folder` (created if missing).
    explicit CredentialStore(const std::string& folder);
    /// The credential file beside the preference store's file.
    static CredentialStore besidePrefs(const PlayerPrefs& prefs);

    /// The stored secret, or `fallback` when nothing is stored under `key`.
    std::string get(const std::string& key, const std::string& fallback = "") const;
    /// Stores the secret; returns false (and logs the key only) when it could not be written.
    bool set(const std::string& key, const std::string& value);
    bool remove(const std::string& key);

    const std::string& filePath() const { return filePath_; }

private:
    void load();
    bool writeFile() const;

    std::string filePath_;
    std::map<std::string, std::string> values_;
};

}  // namespace engine
