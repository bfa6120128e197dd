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
        out += hex[v >> 4];
        out += hex[v & 15];
    }
    return out;
}

void writePrivateFile(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + path);
    ::fchmod(fd, 0600);
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!ok) throw std::runtime_error("cannot write " + path);
}

void runSql(const std::string& url, const std::string& schema, const std::string& sql) {
    if (url.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(url.substr(7).c_str(), &db) != SQLITE_OK) {
            sqlite3_close(db);
            throw std::runtime_error("cannot open " + url);
        }
        char* error = nullptr;
        const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        const std::string message = error ? error : "";
        sqlite3_free(error);
        sqlite3_close(db);
        if (rc != SQLITE_OK) throw std::runtime_error(message);
        return;
    }
    pqxx::connection c(url);
    pqxx::work w(c);
    w.exec("CREATE SCHEMA IF NOT EXISTS " + w.quote_name(schema));
    w.exec("SET LOCAL search_path TO " + w.quote_name(schema));
    w.exec(sql);
    w.commit();
}

TestStore::TestStore(const std::string& kind) {
    if (kind == "sqlite") {
        url_ = "sqlite:" + dir_.str() + "/accounts.db";
        store_ = server::openStore(url_);
        return;
    }
    const char* pg = std::getenv("VANTRO_TEST_PG");
    if (!pg || !*pg) {
        skipReason_ = "VANTRO_TEST_PG is not set (scripts/run-tests starts a PostgreSQL cluster and sets it)";
        return;
    }
    url_ = pg;
    schema_ = "test_" + randomHex(8);  // parallel tests never share tables
    store_ = server::openStore(url_, schema_, 4);
}

TestStore::~TestStore() {
    if (auto* pg = dynamic_cast<server::PostgresStore*>(store_.get())) {
        try {
            pg->dropSchema();
        } catch (...) {}
    }
}

}  // namespace testing_support
