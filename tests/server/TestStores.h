// Stores for tests: a fresh SQLite file in its own folder, or a fresh schema in the
// PostgreSQL test database named by VANTRO_TEST_PG (dropped again afterwards).
#pragma once
#include "harness/TempFolder.h"
#include "server/Store.h"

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
    explicit TestStore(const std::string& kind);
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
/// Writes `text` to a new file only its owner may read (as a salt file must be).
void writePrivateFile(const std::string& path, const std::string& text);

}  // namespace testing_support
