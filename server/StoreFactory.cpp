/*
 * Picks the store implementation from the prefix of a database address, and maps rankings and
 * standings to fixed words.
 */
#include "server/PostgresStore.h"
#include "server/SqliteStore.h"
#include "server/Store.h"

namespace server {

const char* rankingColumn(Ranking r) {
    switch (r) {
        case Ranking::Scores: return "highscore";
        case Ranking::Richest: return "gems";
        case Ranking::Players: return "games_played";
    }
    // Reached only for a value the switch doesn't list; the result is still one of the column
    // names above.
    return "highscore";
}

const char* standingWord(Standing s) {
    switch (s) {
        case Standing::Active: return "active";
        case Standing::Banned: return "banned";
        case Standing::Deleted: return "deleted";
    }
    return "active";
}

// The match is exact and case-sensitive, so any other word, even "Banned", gives Active.
Standing standingFromWord(const std::string& word) {
    if (word == "banned") return Standing::Banned;
    if (word == "deleted") return Standing::Deleted;
    return Standing::Active;
}

std::unique_ptr<Store> openStore(const std::string& url, const std::string& schema, int connections, std::chrono::milliseconds connectionWait) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (url.rfind("sqlite:", 0) == 0) {
        // Skips the 7 characters of "sqlite:", so "sqlite:data/a.db" gives "data/a.db"; `schema`
        // plays no part here.
        const std::string path = url.substr(7);
        if (path.empty()) throw StoreError("sqlite: needs a file path");
        return std::make_unique<SqliteStore>(path, connections, connectionWait);
    }
    // Either spelling is accepted, and the address is passed on whole, prefix included.
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        return std::make_unique<PostgresStore>(url, schema, connections, connectionWait);
    }
    throw StoreError("unknown database address (use sqlite:PATH or postgresql://...)");
}

}  // namespace server
