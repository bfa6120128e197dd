// The persistent key-value preference store: typed values by case-sensitive key in one
// SQLite file (WAL mode). A batch is one transaction, so a process killed in the middle of
// a save leaves the previous save whole. Rows read with the sqlite3 command as
// (key, type, value) in the table "prefs".
#pragma once
#include <cstdint>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PlayerPrefs {
public:
    /// File name used when the constructor is given a folder.
    static constexpr const char* FILE_NAME = "prefs.db";

    /// Opens (or creates) the store. `folderOrFile` is an existing folder, a path ending in
    /// "/", or a path without an extension (all taken as folders, created if missing, holding
    /// FILE_NAME), or else the store file itself. A file that is not a usable database is
    /// moved aside (renamed with a timestamp) and the store starts empty.
    explicit PlayerPrefs(const std::string& folderOrFile);
    /// The store in the user's data folder.
    PlayerPrefs();
    ~PlayerPrefs();
    PlayerPrefs(const PlayerPrefs&) = delete;
    PlayerPrefs& operator=(const PlayerPrefs&) = delete;

    // Reading an absent key, or a key that holds another type, returns `fallback`.
    int getInt(const std::string& key, int fallback = 0) const;
    int64_t getLong(const std::string& key, int64_t fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    bool getBool(const std::string& key, bool fallback = false) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;

    // Outside a batch every write is its own transaction. A write that fails is logged and
    // leaves the earlier value stored.
    void setInt(const std::string& key, int value);
    void setLong(const std::string& key, int64_t value);
    void setFloat(const std::string& key, float value);
    void setBool(const std::string& key, bool value);
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    /// The stored type name ("int", "long", "float", "bool", "string"), or nullopt.
    std::optional<std::string> typeOf(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    /// Starts a batch: every write until the matching commitBatch() lands at once or not at
    /// all. Batches nest; only the outermost commit writes.
    void beginBatch();
    /// Returns false (and logs) when the batch could not be stored; the store then still
    /// holds what it held before the batch.
    bool commitBatch();
    /// Drops every write since the outermost beginBatch().
    void rollbackBatch();
    bool inBatch() const { return batchDepth_ > 0; }

    /// A batch for one scope: commits on commit(), rolls back if the scope ends without it.
    class Batch {
    public:
        explicit Batch(PlayerPrefs& prefs) : prefs_(prefs) { prefs_.beginBatch(); }
        ~Batch() {
            if (!done_) prefs_.rollbackBatch();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        bool commit() {
            done_ = true;
            return prefs_.commitBatch();
        }

    private:
        PlayerPrefs& prefs_;
        bool done_ = false;
    };

    /// Full path of the store file ("" when running in memory after a failure).
    const std::string& filePath() const { return filePath_; }
    /// The folder holding the store file.
    const std::string& folder() const { return folder_; }
    /// Where an unusable earlier file was moved to when this store was opened.
    const std::optional<std::string>& movedAsidePath() const { return movedAside_; }
    /// False when no file could be opened and values live only in memory.
    bool isPersistent() const { return !filePath_.empty(); }

private:
    enum class OpenResult { Ok, Unusable, Failed };
    OpenResult openFile(const std::string& path);
    void openInMemory();
    void close();
    void moveAside(const std::string& path);
    bool prepareStatements();
    bool exec(const char* sql) const;
    /// Steps the select for `key`; true when a row of `type` is ready to read (column 0).
    bool findRow(const std::string& key, const char* type) const;

    template <class Bind>
    void upsert(const std::string& key, const char* type, Bind bind);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::string filePath_;
    std::string folder_;
    std::optional<std::string> movedAside_;
    int batchDepth_ = 0;
    bool batchFailed_ = false;
};

}  // namespace engine
