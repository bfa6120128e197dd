// Helpers for the server benchmark:
//   seed --db URL --accounts N        fills a fresh store with N accounts that reported totals
//   url ranking|logupd --salt-file F  prints the path and query the game would request
//   url signup --prefix P --count N   prints N signups of new names (P1 ... PN)
//   placecost --db URL                times the place query for the first and the last player
//   topcost --db URL                  times the top rows of thin and full periods, the index's
//                                     start-up against reading the feed, and a new account
#include "engine/Http.h"
#include "protocol/Crypt.h"
#include "protocol/MessagePacking.h"
#include "server/PasswordHasher.h"
#include "server/RankingIndex.h"
#include "server/Store.h"

#include <sqlite3.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace {

using Args = std::map<std::string, std::string>;

// Reads the arguments from index from on as name and value pairs, so "--db X --count 5" gives two
// entries whose keys keep their dashes. A last name without a value is dropped, and of a repeated
// name the later value wins.
Args parse(int argc, char** argv, int from) {
    Args a;
    for (int i = from; i + 1 < argc; i += 2) a[argv[i]] = argv[i + 1];
    return a;
}

// The fallback stands in only for an option that was not given; one given as an empty string stays
// empty.
std::string get(const Args& a, const std::string& key, const std::string& fallback = "") {
    auto it = a.find(key);
    return it == a.end() ? fallback : it->second;
}

// seed stores the hash of this password's digest and url logupd sends the same digest unless
// --password says otherwise, so changing it means seeding again.
constexpr const char* BENCH_PASSWORD = "benchpass";
constexpr std::int64_t DAY = 86400;

// One statement per backend generates every row inside the database: seeding a million
// accounts takes seconds, not the minutes a million round trips would.
std::string seedSelect(const char* seriesName, std::int64_t now) {
    // The caller passes the SQL expression for the row number. PostgreSQL gets a bigint cast
    // because the products outgrow 32 bits: i * 104729 does so from row 20506 on.
    const std::string i = seriesName;
    const std::string t = std::to_string(now);
    // Everything follows from the row number, so stores of the same size get the same totals: row
    // 1 has highscore 7919, 104729 gems and 31 games. 7919 and 250000 share no factor, so a
    // million rows give each score exactly four times. The last update lies within the past 60
    // days, after the creation 90 days back. :hash and :false are filled in by seed(), and the
    // order of the values has to match COLUMNS.
    return "SELECT 'player' || " + i + ", 'player' || " + i + ", :hash, 'Player ' || " + i + ", '', " + ":false, 'com.vantro.wheel', " + t +
           " - 90 * 86400, " + "(" + i + " * 7919) % 250000, (" + i + " * 104729) % 1000000, (" + i + " * 31) % 20000, " + "(" + i +
           " * 13) % 360000, CASE " + i + " % 10 WHEN 0 THEN 'ios' WHEN 1 THEN 'win' ELSE 'and' END, '', " + t + " - (" + i +
           " * 2654435761) % (60 * 86400), " + i;
}

const char* COLUMNS =
    "(login, login_key, password_hash, public_name, email, newsletter, app_id, created_at, highscore, gems, "
    "games_played, play_seconds, os, country, updated_at, rev)";

// The search goes on behind the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty, as it would match at every position.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

// Both branches run the same seedSelect() and differ in how they number the rows and look after
// the indexes. SQLite errors on the insert or on an index are printed here and give 1; those of
// libpqxx are thrown and reach main().
int seed(const Args& a) {
    const std::string db = get(a, "--db");
    const long long n = std::stoll(get(a, "--accounts", "1000000"));
    const std::string schema = get(a, "--schema", "public");
    server::openStore(db, schema, 1);  // creates the tables and indexes
    server::PasswordHasher hasher(server::PasswordHasher::Limits::interactive(), 1);
    // One hash serves every account, since a slow hash per row would take far longer than the
    // insert. It is made from the digest and not from the password because the digest is what a
    // client sends.
    const std::string hash = *hasher.hash(online::GetSha256HashOnly(BENCH_PASSWORD));
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto started = std::chrono::steady_clock::now();
    // The prefix is seven characters long, so "sqlite:bench.db" opens bench.db; anything else goes
    // to libpqxx as it stands.
    if (db.rfind("sqlite:", 0) == 0) {
        // This connection gives up durability for speed: synchronous=OFF does not wait for the
        // disk, and a negative cache_size counts KiB, here about 1 GB. A crash may ruin the
        // database, which can simply be seeded again.
        sqlite3* s = nullptr;
        sqlite3_open(db.substr(7).c_str(), &s);
        // Build the indexes once after the rows instead of keeping them up to date row by row:
        // they come back from their own definitions (the schema is already at its latest step,
        // so opening the store again would not make them).
        sqlite3_exec(s, "PRAGMA synchronous=OFF; PRAGMA cache_size=-1000000; PRAGMA temp_store=MEMORY;", nullptr, nullptr, nullptr);
        std::vector<std::pair<std::string, std::string>> indexes;  // name, CREATE statement
        {
            sqlite3_stmt* q = nullptr;
            // Indexes that SQLite makes itself for PRIMARY KEY and UNIQUE constraints have no SQL
            // text and cannot be dropped, so they are left out. The list is read to its end and
            // the query finalized before the first DROP, because SQLite refuses to drop an index
            // while a SELECT is still running.
            sqlite3_prepare_v2(s, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", -1, &q, nullptr);
            while (sqlite3_step(q) == SQLITE_ROW) {
                indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)),
                                     reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
            }
            sqlite3_finalize(q);
        }
        for (const auto& [name, create] : indexes) sqlite3_exec(s, ("DROP INDEX \"" + name + "\"").c_str(), nullptr, nullptr, nullptr);
        // The recursion counts from 1 up to n. Its first row does not depend on n, so --accounts 0
        // still inserts one account here, while generate_series in the other branch gives none.
        std::string sql = "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < " + std::to_string(n) +
                          ") INSERT INTO accounts " + COLUMNS + " " + seedSelect("i", now) + " FROM g";
        replaceAll(sql, ":hash", "'" + hash + "'");
        // SQLite takes the flag as a number, PostgreSQL wants a boolean.
        replaceAll(sql, ":false", "0");
        char* error = nullptr;
        if (sqlite3_exec(s, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "seed: %s\n", error);
            return 1;
        }
        // If one of these is a unique index, the rows are checked against it only now, so a
        // duplicate would show up as an error here and not at the insert.
        for (const auto& [name, create] : indexes) {
            if (sqlite3_exec(s, create.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
                std::fprintf(stderr, "seed: index %s: %s\n", name.c_str(), error);
                return 1;
            }
        }
        // Gives the query planner figures about the new rows, so that later timings do not rest on
        // plans chosen for an empty table.
        sqlite3_exec(s, "ANALYZE", nullptr, nullptr, nullptr);
        sqlite3_close(s);
    } else {
        pqxx::connection c(db);
        pqxx::work w(c);
        // SET LOCAL ends with the transaction, which is why the path is set once more before the
        // VACUUM below.
        w.exec("SET LOCAL search_path TO " + w.quote_name(schema));
        std::string sql = std::string("INSERT INTO accounts ") + COLUMNS + " " + seedSelect("(g::bigint)", now) +
                          " FROM generate_series(1, " + std::to_string(n) + ") AS g";
        replaceAll(sql, ":hash", w.quote(hash));
        replaceAll(sql, ":false", "false");
        w.exec(sql);
        // The rows brought their own rev, 1 to n, without drawing from the sequence. After a
        // million accounts the next value drawn is 1000001, above every seeded rev.
        w.exec("SELECT setval('account_rev', " + std::to_string(n) + ")");
        w.commit();
        // PostgreSQL does not allow VACUUM inside a transaction block, so these statements run
        // without one.
        pqxx::nontransaction v(c);
        v.exec("SET search_path TO " + v.quote_name(schema));
        v.exec("VACUUM ANALYZE accounts");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("seeded %lld accounts in %.1f s\n", n, seconds);
    return 0;
}

// Reads up to the first white space, so a line break at the end of the file does not become part
// of the salt. A file that cannot be read gives an empty salt.
std::string readSalt(const std::string& path) {
    std::ifstream in(path);
    std::string salt;
    in >> salt;
    return salt;
}

// Each kind builds the JSON message, passes it through CryptSimple and form-encodes the result, so
// that it survives as one query parameter. Only the finished path goes to standard output, one
// request per line, and a script can read it from there.
int url(const std::string& kind, const Args& a) {
    nlohmann::ordered_json m;
    if (kind == "ranking") {
        m["aid"] = "com.vantro.wheel";
        m["lbt"] = get(a, "--lbt", "scores");
        m["lmt"] = 20;
        m["os"] = "all";
        m["for"] = get(a, "--for", "month");
        m["ref"] = std::stoll(get(a, "--ref", "120000"));
        std::cout << "/activate/lb.php?data=" << engine::Http::formEncode(online::CryptSimple(m.dump())) << "&aid=com.vantro.wheel\n";
        return 0;
    }
    if (kind == "logupd") {
        const std::string salt = readSalt(get(a, "--salt-file"));
        const long long scr = 1234, gem = 567, ply = 89;
        m["op"] = "logupd";
        m["uid"] = get(a, "--user", "player1");
        m["pwd"] = online::GetSha256HashOnly(get(a, "--password", BENCH_PASSWORD));
        m["scr"] = scr;
        m["gem"] = gem;
        m["ply"] = ply;
        m["tme"] = 600;
        m["os"] = "Android";
        m["aid"] = "com.vantro.wheel";
        // The hash covers these three totals and the salt, in the order in which
        // AccountService::record() works it out again. With another salt the server still answers
        // ok but records nothing, so a benchmark would time the wrong path. The play time is not
        // covered.
        m["hsh"] = online::integrityHash(scr, gem, ply, salt);
        std::cout << "/activate/mobile_account.php?data=" << engine::Http::formEncode(online::CryptSimple(m.dump()))
                  << "&aid=com.vantro.wheel\n";
        return 0;
    }
    if (kind == "signup") {
        const std::string prefix = get(a, "--prefix", "newcomer");
        const long long count = std::stoll(get(a, "--count", "1"));
        // The message object is used again: assigning to a key that exists keeps its position, so
        // only the name changes. The default prefix with --count 2 gives newcomer1 and newcomer2.
        for (long long i = 1; i <= count; ++i) {
            m["op"] = "signup";
            m["nuid"] = prefix + std::to_string(i);
            m["npwd"] = online::GetSha256HashOnly(BENCH_PASSWORD);
            m["npub"] = "";
            m["nema"] = "";
            m["nnws"] = "0";
            m["naid"] = "com.vantro.wheel";
            std::cout << "/activate/mobile_account.php?data=" << engine::Http::formEncode(online::CryptSimple(m.dump()))
                      << "&aid=com.vantro.wheel\n";
        }
        return 0;
    }
    std::fprintf(stderr, "url: ranking, logupd or signup\n");
    return 2;
}

// Place of the first and of the last player, each asked many times.
int placeCost(const Args& a) {
    auto store = server::openStore(get(a, "--db"), get(a, "--schema", "public"), 2);
    server::RankingIndex index;
    const auto loadStart = std::chrono::steady_clock::now();
    index.catchUp(*store);
    const double loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - loadStart).count();
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto r = server::Ranking::Scores;
    const auto os = server::OsFilter::All;
    const auto p = server::Period::All;
    const std::int64_t size = index.size(r, os, p, now);
    // An odd number of rounds makes the median a measured value, the fourth of seven.
    const int rounds = 7, calls = 200000;
    auto timeRef = [&](std::int64_t ref) {
        // The volatile sum makes every result count as used, so the compiler cannot drop the
        // calls.
        volatile std::int64_t sink = 0;
        const auto t = std::chrono::steady_clock::now();
        // Asking for ref and ref + 1 in turn keeps one answer from being computed once and used
        // for the whole loop.
        for (int i = 0; i < calls; ++i) sink = sink + index.placeOf(r, os, p, ref + (i & 1), now);
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t).count() / calls;
    };
    std::vector<double> first, last;
    for (int k = 0; k < rounds; ++k) {  // alternate so drift of the machine hits both alike
        // Seeded scores end at 249999, so 1 << 30 is ahead of everyone, while -1 is below the
        // lowest possible one, 0.
        first.push_back(timeRef(1 << 30));
        last.push_back(timeRef(-1));
    }
    std::sort(first.begin(), first.end());
    std::sort(last.begin(), last.end());
    const double f = first[rounds / 2], l = last[rounds / 2];
    // ratio is last over first: 120 ns against 100 ns prints 1.20, and a value near 1 means that a
    // place far down costs no more than the top.
    std::printf("placecost accounts=%lld load_s=%.2f first_ns=%.0f last_ns=%.0f place_last=%lld ratio=%.2f\n", static_cast<long long>(size),
                loadSeconds, f, l, static_cast<long long>(index.placeOf(r, os, p, -1, now)), l / f);
    return 0;
}

// Sorts the timings and takes the middle one, so a single slow round does not count: 5, 6 and 90
// ms give 6. An even number of rounds gives the upper of the two middle values. rounds must be at
// least 1; callers pass 1 for work that would not be the same a second time.
template <class Fn>
double medianMs(int rounds, Fn&& fn) {
    std::vector<double> ms;
    for (int k = 0; k < rounds; ++k) {
        const auto t = std::chrono::steady_clock::now();
        fn();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// Top rows the way the store alone finds them (a filtered ORDER BY ... LIMIT) beside the way
// the server does (ids from the index, rows by id), for a period nobody played in yet (each
// UTC midnight), today and all time; start-up of the index against reading its feed alone.
int topCost(const Args& a) {
    auto store = server::openStore(get(a, "--db"), get(a, "--schema", "public"), 2);
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const double feedMs = medianMs(1, [&] {
        // Reads the feed in pages, going on from the last rev of each. A page that is not full
        // ends it: 120000 accounts take 50000, 50000 and 20000, and exactly 100000 take a third,
        // empty page, so back() is never called on an empty batch.
        for (std::int64_t from = 0;;) {
            auto batch = store->changesSince(from, 50000);
            if (batch.size() < 50000u) break;
            from = batch.back().rev;
        }
    });
    server::RankingIndex index;
    const double loadMs = medianMs(1, [&] { index.catchUp(*store); });
    const auto r = server::Ranking::Scores;
    const auto os = server::OsFilter::All;
    auto viaStore = [&](server::Period p, std::int64_t at) {
        server::TopQuery q;
        q.ranking = r;
        q.os = os;
        q.updatedSince = server::periodStart(p, at);
        q.limit = 100;
        return medianMs(3, [&] { store->topRows(q); });
    };
    // Fetching the rows is timed along with the ids, so this is the cost of a whole answer,
    // comparable with viaStore.
    auto viaIndex = [&](server::Period p, std::int64_t at) { return medianMs(3, [&] { store->rowsOf(index.topIds(r, os, p, 100, at)); }); };
    // Seeded updates lie at or before the time of seeding, so the day that starts at the coming
    // midnight has none of them.
    const std::int64_t midnight = server::periodStart(server::Period::Today, now) + DAY;
    const double emptyOld = viaStore(server::Period::Today, midnight), emptyNew = viaIndex(server::Period::Today, midnight);
    const double todayOld = viaStore(server::Period::Today, now), todayNew = viaIndex(server::Period::Today, now);
    const double allOld = viaStore(server::Period::All, now), allNew = viaIndex(server::Period::All, now);
    // The first report of an account the start-up did not see.
    server::RankedEntry fresh;
    // Well past the number of ranked accounts: a million give id 1001000. The next rev makes the
    // entry look like the newest change in the feed. It goes into the index alone and the database
    // is not touched.
    fresh.id = index.size(r, os, server::Period::All, now) + 1000;
    fresh.updatedAt = now;
    fresh.rev = index.lastRev() + 1;
    const double growMs = medianMs(1, [&] { index.apply(fresh); });
    // The ratios are store time over index time, so 4 ms against 0.05 ms prints 80. load_per_feed
    // near 1 means that building the index adds little to reading the rows.
    std::printf(
        "topcost empty_store_ms=%.2f empty_index_ms=%.3f empty_ratio=%.0f today_store_ms=%.2f "
        "today_index_ms=%.3f today_ratio=%.0f all_store_ms=%.3f all_index_ms=%.3f all_ratio=%.1f "
        "load_ms=%.0f feed_ms=%.0f load_per_feed=%.2f grow_ms=%.3f\n",
        emptyOld, emptyNew, emptyOld / emptyNew, todayOld, todayNew, todayOld / todayNew, allOld, allNew, allOld / allNew, loadMs, feedMs,
        loadMs / feedMs, growMs);
    return 0;
}

}  // namespace

// Exits with 1 when a command fails and with 2 when it is called wrongly. A number that std::stoll
// cannot read throws and so gives 1. For url the options start one place later, behind the kind.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: server-bench-tool seed|url|placecost|topcost ...\n");
        return 2;
    }
    const std::string cmd = argv[1];
    try {
        if (cmd == "seed") return seed(parse(argc, argv, 2));
        if (cmd == "url" && argc >= 3) return url(argv[2], parse(argc, argv, 3));
        if (cmd == "placecost") return placeCost(parse(argc, argv, 2));
        if (cmd == "topcost") return topCost(parse(argc, argv, 2));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "server-bench-tool: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: server-bench-tool seed|url|placecost|topcost ...\n");
    return 2;
}
