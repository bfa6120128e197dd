// The stores' schema as numbered steps. A database remembers the last step it took (SQLite:
// PRAGMA user_version; PostgreSQL: the schema_version table), so every start takes only the
// steps it has not, and a server refuses a database made by a newer one.
#pragma once
#include <vector>

namespace server {

struct Migration {
    int version;
    const char* what;
    const char* sqlite;
    const char* postgres;
};

/// Every step, oldest first; versions count up from 1 without gaps.
const std::vector<Migration>& migrations();
/// The version the last step leaves a database at.
int latestSchemaVersion();

}  // namespace server
