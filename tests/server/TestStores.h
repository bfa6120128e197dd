// Stores for tests: a fresh SQLite file in its own folder, or a fresh schema in the
// PostgreSQL test database named by VANTRO_TEST_PG (dropped again afterwards).
#pragma once
#include "harness/TempFolder.h"
#include "server/AddressRanges.h"
#include "server/Store.h"

#include <chrono>
#include <memory>
#include <string>

namespace testing_support {

/// The server suites' throw-away folder, its path as a string.
struct TempDir : TempFolder {
    std::string path() const { return str(); }
};

class TestStore {
public:
    /// kind: "sqlite" or "postgresql". For PostgreSQL without VANTRO_TEST_PG, store() is null
    /// and skipReason() says why.
    /// `connections` 0: the usual pool; `connectionWait`: how long a call waits for one.
    explicit TestStore(const std::string& kind, int connections = 0,
                       std::chrono::milliseconds connectionWait = server::DEFAULT_CONNECTION_WAIT);
    ~TestStore();
    server::Store* store() { return store_.get(); }
    const std::string& skipReason() const { return skipReason_; }
    /// The address a second server process would be given.
    std::string url() const { return url_; }
    std::string schema() const { return schema_; }

private:
    TempFolder dir_;
    std::string url_, schema_ = "public", skipReason_;
    std::unique_ptr<server::Store> store_;
};

std::string randomHex(int bytes);
/// Runs `sql` on the database at `url` ("sqlite:PATH" or PostgreSQL, in `schema`) through a
/// connection of its own, as another process would; throws with the database's message.
void runSql(const std::string& url, const std::string& schema, const std::string& sql);
/// The first column of the first row `sql` returns, as text ("" when no row or NULL).
std::string sqlValue(const std::string& url, const std::string& schema, const std::string& sql);

/// A PostgreSQL transaction of another client that runs `sql` (a lock) and holds it until
/// release() or destruction: a store held by someone else, as an operator's long migration would.
class HeldTransaction {
public:
    HeldTransaction(const std::string& url, const std::string& schema, const std::string& sql);
    ~HeldTransaction();
    void release();
    /// The database's process of this transaction, for pg_blocking_pids().
    int backendPid() const;

private:
    struct Held;
    std::unique_ptr<Held> held_;
};

/// Writes `text` to a new file only its owner may read (as a salt file must be).
void writePrivateFile(const std::string& path, const std::string& text);
/// Address ranges the test knows to be well formed ("127.0.0.1/32,::1").
server::AddressRanges addressRanges(const std::string& text);

}  // namespace testing_support
