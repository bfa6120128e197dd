/*
 * Keeps typed preferences in one SQLite table through three statements prepared at opening and
 * reused until close. Construction tries the file, moves an unusable one aside and retries once,
 * then falls back to memory. Getters share the select statement and must read its row before it is
 * reset; setters go through upsert(), which tags each value with its type name. batchDepth_ and
 * batchFailed_ tie writes together: a write that fails inside a batch makes the outermost commit
 * roll everything back.
 */
#include "engine/PlayerPrefs.h"

#include "engine/Log.h"
#include "engine/Platform.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>
#include <filesystem>

namespace engine {
namespace fs = std::filesystem;

namespace {
// Resets a statement when a read is done with it, whatever path the read takes.
struct ResetOnExit {
    // Declared before the lookup in each reader, so column pointers stay valid until the return
    // value has been built. The reset also ends the read, which would otherwise hold its lock on
    // the database.
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

std::string timestampNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Errors that say the file itself is unusable; anything else (a lock held by another
// process, a full disk) must never cost the player the file.
bool isUnusableFileError(int code) {
    // Extended codes carry the primary code in the low byte, so 267 (a corruption variant) becomes
    // 11, SQLITE_CORRUPT.
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_CANTOPEN;
}

// The explicit length keeps keys with embedded zero bytes whole, and SQLITE_TRANSIENT makes SQLite
// copy the text, so the key need not outlive the call.
bool bindKey(sqlite3_stmt* stmt, const std::string& key) {
    return sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}
}  // namespace

PlayerPrefs::PlayerPrefs() : PlayerPrefs(Platform::defaultDataFolder()) {}

// "saves" has no extension and leads to "saves/prefs.db", while "saves/my.db" is the file itself
// unless a folder of that name exists. Failures to inspect or create the folder are not thrown;
// they surface when the file is opened.
PlayerPrefs::PlayerPrefs(const std::string& folderOrFile) {
    fs::path given(folderOrFile.empty() ? "." : folderOrFile);
    std::error_code ec;
    bool isFolder = fs::is_directory(given, ec) || folderOrFile.ends_with('/') || !given.has_extension();
    fs::path file = isFolder ? given / FILE_NAME : given;
    fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    fs::create_directories(folder, ec);
    folder_ = folder.string();
    filePath_ = file.string();

    OpenResult first = openFile(filePath_);
    if (first == OpenResult::Ok) return;
    // Only an Unusable result may rename the file; Failed, such as a held lock, leaves it in
    // place. symlink_status looks at the link itself, so a dangling link counts as existing and
    // can be moved too.
    if (first == OpenResult::Unusable && fs::exists(fs::symlink_status(file, ec))) {
        moveAside(filePath_);
        if (movedAside_ && openFile(filePath_) == OpenResult::Ok) return;
    }
    Log::line("PlayerPrefs: cannot open " + filePath_ + "; this run keeps preferences in memory only");
    openInMemory();
}

PlayerPrefs::~PlayerPrefs() {
    if (batchDepth_ > 0) {
        Log::line("PlayerPrefs: closed during a batch; its writes were dropped");
        exec("ROLLBACK");
    }
    close();
}

// Leaves db_ open with its statements ready on Ok, and closed with null pointers on any other
// result, so the caller can try again at once.
PlayerPrefs::OpenResult PlayerPrefs::openFile(const std::string& path) {
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The message is read before close() because it belongs to the handle, which SQLite usually
    // supplies even when opening fails.
    auto fail = [&](int code) {
        Log::line("PlayerPrefs: " + path + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)));
        close();
        return isUnusableFileError(code) ? OpenResult::Unusable : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to 2000 ms for another process to release its lock before reporting SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);

    // quick_check is the first read of the header: a file that is no database shows here.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    bool intact = false;
    if (rc == SQLITE_OK && sqlite3_step(check) == SQLITE_ROW) {
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        intact = text && std::string(text) == "ok";
    }
    // Taken before finalizing, since later calls on the connection can replace the error code.
    int code = sqlite3_errcode(db_);
    sqlite3_finalize(check);
    if (!intact) {
        // A lock says nothing about the file's content, so it returns Failed and the file is not
        // moved aside.
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) return fail(code);
        Log::line("PlayerPrefs: " + path + " is not an intact database");
        close();
        return OpenResult::Unusable;
    }

    // Checked before anything is written, so a file we refuse stays byte for byte as it was.
    if (!exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID") ||
        !prepareStatements()) {
        // An existing "prefs" table with other columns passes CREATE TABLE IF NOT EXISTS; it is
        // preparing the statements that exposes the mismatch.
        code = sqlite3_errcode(db_);
        if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) return fail(code);
        Log::line("PlayerPrefs: " + path + " does not hold a preference table we can use");
        close();
        return OpenResult::Unusable;
    }
    // NORMAL in WAL mode: a committed batch survives the process dying at any point; only a
    // power cut may lose the last batch, and never leaves a half-written one.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    return OpenResult::Ok;
}

// Clearing filePath_ is what makes isPersistent() return false. folder_ keeps its value.
void PlayerPrefs::openInMemory() {
    filePath_.clear();
    if (sqlite3_open(":memory:", &db_) == SQLITE_OK &&
        exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID") && prepareStatements())
        return;
    Log::line("PlayerPrefs: no store at all; values are not kept");
    close();
}

// The select yields type in column 0 and value in column 1, which the getters rely on. The chain
// stops at the first failure, and close() releases whatever was prepared by then.
bool PlayerPrefs::prepareStatements() {
    return sqlite3_prepare_v2(db_, "SELECT type, value FROM prefs WHERE key = ?1", -1, &select_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_,
                              "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                              -1, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &delete_, nullptr) == SQLITE_OK;
}

// Works on a partly opened store, because finalizing a null statement does nothing. The pointers
// are nulled so that a retry or the destructor can follow an earlier close.
void PlayerPrefs::close() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &delete_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void PlayerPrefs::moveAside(const std::string& path) {
    std::string target = path + ".broken-" + timestampNow();
    std::error_code ec;
    // A second file moved within the same second gets "-2" appended, then "-3", so an earlier
    // rescued file is not overwritten.
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) target = path + ".broken-" + timestampNow() + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        Log::line("PlayerPrefs: could not move " + path + " aside: " + ec.message());
        return;
    }
    // The journal files belong to the old file; keep them with it so it can still be examined.
    for (const char* suffix : {"-wal", "-shm"}) {
        // The suffix stays last in the new name, so SQLite still finds the journal beside the
        // renamed database.
        std::string side = path + suffix;
        if (fs::exists(fs::symlink_status(side, ec))) fs::rename(side, target + suffix, ec);
    }
    // Set only after the main file has moved; the constructor takes it as the signal to retry.
    movedAside_ = target;
    Log::line("PlayerPrefs: " + path + " was not a usable store; moved it to " + target + " and starting empty");
}

bool PlayerPrefs::exec(const char* sql) const {
    if (!db_) return false;
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    Log::line(std::string("PlayerPrefs: ") + sql + ": " + (err ? err : "failed"));
    // The message was allocated by SQLite and has to go back through sqlite3_free, which accepts
    // null.
    sqlite3_free(err);
    return false;
}

// On true the statement still stands on the row, so the caller can read the value from column 1.
// The caller also owns the reset, whatever the result.
bool PlayerPrefs::findRow(const std::string& key, const char* type) const {
    if (!select_ || !bindKey(select_, key) || sqlite3_step(select_) != SQLITE_ROW) return false;
    auto stored = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
    return stored && std::string_view(stored) == type;
}

int PlayerPrefs::getInt(const std::string& key, int fallback) const {
    ResetOnExit reset{select_};
    if (!findRow(key, "int")) return fallback;
    sqlite3_int64 v = sqlite3_column_int64(select_, 1);
    // Values are stored as 64-bit integers, so one edited from outside may not fit: 2147483648
    // yields the fallback instead of wrapping.
    return v < INT_MIN || v > INT_MAX ? fallback : static_cast<int>(v);
}

int64_t PlayerPrefs::getLong(const std::string& key, int64_t fallback) const {
    ResetOnExit reset{select_};
    // Types are not converted: a key written by setInt() is tagged "int" and gives the fallback
    // here.
    return findRow(key, "long") ? sqlite3_column_int64(select_, 1) : fallback;
}

float PlayerPrefs::getFloat(const std::string& key, float fallback) const {
    ResetOnExit reset{select_};
    // Widening a finite float to double is exact, so casting back restores the same value.
    return findRow(key, "float") ? static_cast<float>(sqlite3_column_double(select_, 1)) : fallback;
}

bool PlayerPrefs::getBool(const std::string& key, bool fallback) const {
    ResetOnExit reset{select_};
    return findRow(key, "bool") ? sqlite3_column_int64(select_, 1) != 0 : fallback;
}

std::string PlayerPrefs::getString(const std::string& key, const std::string& fallback) const {
    ResetOnExit reset{select_};
    if (!findRow(key, "string")) return fallback;
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
    // The byte count keeps embedded zero bytes that a plain C string would cut off. A NULL value
    // in the row gives the fallback.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(select_, 1))) : fallback;
}

std::optional<std::string> PlayerPrefs::typeOf(const std::string& key) const {
    ResetOnExit reset{select_};
    // Steps the select directly instead of using findRow(), because here the type is the answer
    // and not a condition.
    if (!select_ || !bindKey(select_, key) || sqlite3_step(select_) != SQLITE_ROW) return std::nullopt;
    auto type = reinterpret_cast<const char*>(sqlite3_column_text(select_, 0));
    return type ? std::optional<std::string>(type) : std::nullopt;
}

bool PlayerPrefs::hasKey(const std::string& key) const { return typeOf(key).has_value(); }

// `bind` fills parameter 3 and returns the SQLite result code; key and type are bound here. An
// existing key is overwritten together with its type, so setString() on an "int" key turns it into
// a "string".
template <class Bind>
void PlayerPrefs::upsert(const std::string& key, const char* type, Bind bind) {
    if (!upsert_) return;
    ResetOnExit reset{upsert_};
    bool ok = bindKey(upsert_, key) && sqlite3_bind_text(upsert_, 2, type, -1, SQLITE_STATIC) == SQLITE_OK && bind(upsert_) == SQLITE_OK &&
              sqlite3_step(upsert_) == SQLITE_DONE;
    if (ok) return;
    // The error text is still current here, as the statement is reset only when the function
    // returns.
    Log::line("PlayerPrefs: could not store " + key + ": " + sqlite3_errmsg(db_));
    if (batchDepth_ > 0) batchFailed_ = true;
}

void PlayerPrefs::setInt(const std::string& key, int value) {
    upsert(key, "int", [&](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, value); });
}
void PlayerPrefs::setLong(const std::string& key, int64_t value) {
    upsert(key, "long", [&](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, value); });
}
void PlayerPrefs::setFloat(const std::string& key, float value) {
    upsert(key, "float", [&](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, value); });
}
void PlayerPrefs::setBool(const std::string& key, bool value) {
    upsert(key, "bool", [&](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, value ? 1 : 0); });
}
void PlayerPrefs::setString(const std::string& key, const std::string& value) {
    upsert(key, "string",
           [&](sqlite3_stmt* s) { return sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT); });
}

void PlayerPrefs::deleteKey(const std::string& key) {
    if (!delete_) return;
    ResetOnExit reset{delete_};
    // Deleting an absent key also ends in SQLITE_DONE, so it counts as success.
    if (bindKey(delete_, key) && sqlite3_step(delete_) == SQLITE_DONE) return;
    Log::line("PlayerPrefs: could not delete " + key + ": " + sqlite3_errmsg(db_));
    if (batchDepth_ > 0) batchFailed_ = true;
}

// Inside a batch this belongs to the transaction, and a rollback brings the rows back.
void PlayerPrefs::deleteAll() {
    if (!exec("DELETE FROM prefs") && batchDepth_ > 0) batchFailed_ = true;
}

void PlayerPrefs::beginBatch() {
    // Inner calls only raise the depth, so a failure recorded earlier in the batch is kept.
    if (batchDepth_++ > 0) return;
    batchFailed_ = false;
    // IMMEDIATE takes the write lock now, so a batch never fails half-way for a lock.
    if (!exec("BEGIN IMMEDIATE")) batchFailed_ = true;
}

bool PlayerPrefs::commitBatch() {
    if (batchDepth_ == 0) {
        Log::line("PlayerPrefs: commitBatch without beginBatch");
        return false;
    }
    // With two nested batches the first commit takes the depth from 2 to 1 and only reports
    // whether a failure is known so far; the second reaches 0 and runs COMMIT.
    if (--batchDepth_ > 0) return !batchFailed_;
    if (!batchFailed_ && exec("COMMIT")) return true;
    // Autocommit is 0 while a transaction is open. SQLite ends the transaction itself on some
    // errors, and a ROLLBACK would then fail.
    if (sqlite3_get_autocommit(db_) == 0) exec("ROLLBACK");
    Log::line("PlayerPrefs: a batch of writes was not stored; the store keeps its earlier values");
    batchFailed_ = false;
    return false;
}

void PlayerPrefs::rollbackBatch() {
    if (batchDepth_ == 0) return;
    // Rolling back an inner batch dooms the outer one: the flag makes the outermost commitBatch()
    // roll back and return false. The flag is cleared once depth 0 is reached.
    batchFailed_ = true;
    if (--batchDepth_ > 0) return;
    if (db_ && sqlite3_get_autocommit(db_) == 0) exec("ROLLBACK");
    batchFailed_ = false;
}

}  // namespace engine
