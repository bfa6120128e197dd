/*
 * Gives each test a throwaway account store on SQLite or PostgreSQL, and direct SQL access to the
 * same database. TestStore opens the store in its own directory or schema; runSql, sqlValue and
 * HeldTransaction take the URL and schema and open separate connections, so they see only what the
 * store has committed. When PostgreSQL is not configured, the store stays null and skipReason_
 * says why.
 */
#include "TestStores.h"

#include "server/PostgresStore.h"

#include <pqxx/pqxx>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace testing_support {

std::string randomHex(int bytes) {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        const unsigned v = rd() & 0xFF;
        // Two digits per byte, high half first: 0xA7 gives "a7".
        out += hex[v >> 4];
        out += hex[v & 15];
    }
    return out;
}

void writePrivateFile(const std::string& path, const std::string& text) {
    // The mode given here counts only when the file is created; the fchmod() below restricts one
    // that already existed, before the text goes in.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + path);
    ::fchmod(fd, 0600);
    // A short write counts as a failure; the descriptor is closed before the throw.
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!ok) throw std::runtime_error("cannot write " + path);
}

void runSql(const std::string& url, const std::string& schema, const std::string& sql) {
    if (url.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(url.substr(7).c_str(), &db) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails, and it must be closed
            // too.
            sqlite3_close(db);
            throw std::runtime_error("cannot open " + url);
        }
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        // Copied first, because the next call frees SQLite's text.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        if (rc != SQLITE_OK) throw std::runtime_error(message);
        return;
    }
    pqxx::connection c(url);
    pqxx::work w(c);
    // Lets a test run SQL before anything else has made the schema. SET LOCAL then holds for this
    // transaction only.
    w.exec("CREATE SCHEMA IF NOT EXISTS " + w.quote_name(schema));
    w.exec("SET LOCAL search_path TO " + w.quote_name(schema));
    w.exec(sql);
    w.commit();
}

std::string sqlValue(const std::string& url, const std::string& schema, const std::string& sql) {
    if (url.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(url.substr(7).c_str(), &db) != SQLITE_OK) {
            sqlite3_close(db);
            throw std::runtime_error("cannot open " + url);
        }
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            // The text belongs to the connection, so it is copied before closing.
            const std::string message = sqlite3_errmsg(db);
            sqlite3_close(db);
            throw std::runtime_error(message);
        }
        std::string value;
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0)) value = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        sqlite3_finalize(s);
        sqlite3_close(db);
        return value;
    }
    pqxx::connection c(url);
    pqxx::work w(c);
    w.exec("SET LOCAL search_path TO " + w.quote_name(schema));
    const auto r = w.exec(sql);
    // No row and NULL both give "". The transaction is not committed, so in PostgreSQL a statement
    // that writes leaves nothing behind.
    return r.empty() || r[0][0].is_null() ? std::string() : r[0][0].as<std::string>();
}

// The order of the members matters: the transaction needs an open connection and must be destroyed
// before it.
struct HeldTransaction::Held {
    pqxx::connection c;
    pqxx::work w;
    explicit Held(const std::string& url) : c(url), w(c) {}
};

HeldTransaction::HeldTransaction(const std::string& url, const std::string& schema, const std::string& sql)
    : held_(std::make_unique<Held>(url)) {
    held_->w.exec("SET LOCAL search_path TO " + held_->w.quote_name(schema));
    // Returns only when the statement is done, so a LOCK TABLE is already held once the
    // constructor ends.
    held_->w.exec(sql);
}

HeldTransaction::~HeldTransaction() { release(); }

int HeldTransaction::backendPid() const { return held_ ? held_->c.backendpid() : 0; }

// Can be called repeatedly: held_ is null after the first call, and the destructor calls it again.
// A failed abort is ignored, since closing the connection ends the transaction anyway.
void HeldTransaction::release() {
    if (!held_) return;
    try {
        held_->w.abort();
    } catch (...) {}
    held_.reset();
}

TestStore::TestStore(const std::string& kind, int connections, std::chrono::milliseconds connectionWait) {
    if (kind == "sqlite") {
        url_ = "sqlite:" + dir_.str() + "/accounts.db";
        // A connection count of 0 or less selects the default, 8 here and 4 for PostgreSQL.
        store_ = server::openStore(url_, "public", connections > 0 ? connections : 8, connectionWait);
        return;
    }
    const char* pg = std::getenv("VANTRO_TEST_PG");
    if (!pg || !*pg) {
        skipReason_ = "VANTRO_TEST_PG is not set (scripts/run-tests starts a PostgreSQL cluster and sets it)";
        return;
    }
    url_ = pg;
    schema_ = "test_" + randomHex(8);  // parallel tests never share tables
    store_ = server::openStore(url_, schema_, connections > 0 ? connections : 4, connectionWait);
}

TestStore::~TestStore() {
    // The cast gives null for SQLite and for a skipped test, which have no schema to drop.
    // Exceptions stop here because one leaving a destructor would end the program.
    if (auto* pg = dynamic_cast<server::PostgresStore*>(store_.get())) {
        try {
            pg->dropSchema();
        } catch (...) {}
    }
}

server::AddressRanges addressRanges(const std::string& text) {
    std::string error;
    auto ranges = server::AddressRanges::parse(text, error);
    // Throws with the text and the parser's reason, so a mistyped range in a test shows itself at
    // once.
    if (!ranges) throw std::invalid_argument(text + ": " + error);
    return *ranges;
}

}  // namespace testing_support
