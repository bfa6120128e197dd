/*
 * Holds the schema history as a list of numbered steps, each with one SQL text for SQLite and one
 * for PostgreSQL that must leave matching tables. Step 1 creates the accounts table and its
 * indexes, step 2 adds the account state, and step 3 adds the proven mark and the replays table.
 * PostgresStore's constructor runs the PostgreSQL text of the steps above the version it finds, in
 * list order, and then records latestSchemaVersion(). Both functions read the same list, so
 * appending a step with the next number also raises the version.
 */
#include "server/Migrations.h"

namespace server {

// Never edit a step that has shipped: add one.
const std::vector<Migration>& migrations() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. ADD COLUMN fails when the column is already there, so steps 2 and 3 cannot run
    // twice on one database. Their new columns are NOT NULL and need the DEFAULT to fill existing
    // rows: an account from version 1 becomes 'active' and unproven.
    static const std::vector<Migration> steps = {
        {1, "accounts and their ranking indexes",
         R"SQL(
CREATE TABLE IF NOT EXISTS accounts (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  login TEXT NOT NULL,
  login_key TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  public_name TEXT NOT NULL,
  email TEXT NOT NULL,
  newsletter INTEGER NOT NULL,
  app_id TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  highscore INTEGER NOT NULL DEFAULT 0,
  gems INTEGER NOT NULL DEFAULT 0,
  games_played INTEGER NOT NULL DEFAULT 0,
  play_seconds INTEGER NOT NULL DEFAULT 0,
  os TEXT NOT NULL DEFAULT 'and',
  country TEXT NOT NULL DEFAULT '',
  updated_at INTEGER,
  rev INTEGER
);
CREATE INDEX IF NOT EXISTS accounts_by_highscore ON accounts (highscore DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_gems ON accounts (gems DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_games ON accounts (games_played DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_os_highscore ON accounts (os, highscore DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_os_gems ON accounts (os, gems DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_os_games ON accounts (os, games_played DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_rev ON accounts (rev);
)SQL",
         R"SQL(
CREATE SEQUENCE IF NOT EXISTS account_rev;
CREATE TABLE IF NOT EXISTS accounts (
  id BIGSERIAL PRIMARY KEY,
  login TEXT NOT NULL,
  login_key TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  public_name TEXT NOT NULL,
  email TEXT NOT NULL,
  newsletter BOOLEAN NOT NULL,
  app_id TEXT NOT NULL,
  created_at BIGINT NOT NULL,
  highscore BIGINT NOT NULL DEFAULT 0,
  gems BIGINT NOT NULL DEFAULT 0,
  games_played BIGINT NOT NULL DEFAULT 0,
  play_seconds BIGINT NOT NULL DEFAULT 0,
  os TEXT NOT NULL DEFAULT 'and',
  country TEXT NOT NULL DEFAULT '',
  updated_at BIGINT,
  rev BIGINT
);
CREATE INDEX IF NOT EXISTS accounts_by_highscore ON accounts (highscore DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_gems ON accounts (gems DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_games ON accounts (games_played DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_os_highscore ON accounts (os, highscore DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_os_gems ON accounts (os, gems DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_os_games ON accounts (os, games_played DESC, id);
CREATE INDEX IF NOT EXISTS accounts_by_rev ON accounts (rev);
)SQL"},
        {2, "banned and deleted accounts", "ALTER TABLE accounts ADD COLUMN state TEXT NOT NULL DEFAULT 'active';",
         "ALTER TABLE accounts ADD COLUMN state TEXT NOT NULL DEFAULT 'active';"},
        {3, "proven high scores and the one replay kept behind each",
         R"SQL(
ALTER TABLE accounts ADD COLUMN proven INTEGER NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS replays (
  account_id INTEGER PRIMARY KEY REFERENCES accounts (id),
  score INTEGER NOT NULL,
  verdict TEXT NOT NULL,
  game_version TEXT NOT NULL,
  bytes BLOB NOT NULL,
  kept_at INTEGER NOT NULL
);
)SQL",
         R"SQL(
ALTER TABLE accounts ADD COLUMN proven BOOLEAN NOT NULL DEFAULT FALSE;
CREATE TABLE IF NOT EXISTS replays (
  account_id BIGINT PRIMARY KEY REFERENCES accounts (id),
  score BIGINT NOT NULL,
  verdict TEXT NOT NULL,
  game_version TEXT NOT NULL,
  bytes BYTEA NOT NULL,
  kept_at BIGINT NOT NULL
);
)SQL"},
    };
    return steps;
}

// Read from the last entry, so the list must not be empty and must stay in ascending order; with
// these three steps it gives 3.
int latestSchemaVersion() { return migrations().back().version; }

}  // namespace server
