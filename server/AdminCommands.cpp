/*
 * Carries out the operator's commands against a store opened for that one run. runAdminCommand
 * sorts the arguments into options and plain words, opens the database and picks the action by the
 * first word; the account commands go on to admin(), which picks by the second. The result is a
 * process exit code: 0 for success, 1 for a store error, an unknown account or a store that cannot
 * be backed up here, 2 for wrong usage. Results go to one stream and complaints to the other, so
 * output can be piped.
 */
#include "server/AdminCommands.h"

#include "server/Migrations.h"
#include "server/RequestDecoder.h"
#include "server/SqliteStore.h"
#include "server/Store.h"

#include <nlohmann/json.hpp>

namespace server {
namespace {

// words[0] is the command, words[1] the admin verb or the backup file, words[2] the user name. The
// defaults here hold when neither the environment nor an option replaces them.
struct Command {
    std::vector<std::string> words;  // without the options
    std::string db = "sqlite:vantro-server.db";
    std::string schema = "public";
};

// Formats in UTC whatever the machine's time zone: 0 gives "1970-01-01T00:00:00Z". strftime
// returns the length written, which sizes the string.
std::string dateText(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc));
}

// What a player asking for their data receives; the password hash stays out (it is no
// data of theirs to read, only a lock on the account).
nlohmann::ordered_json recordJson(const AccountRecord& r) {
    // The ordered variant keeps the fields in the order they are added here; the plain json type
    // would sort them by name.
    nlohmann::ordered_json j;
    j["id"] = r.id;
    j["login"] = r.login;
    j["public_name"] = r.publicName;
    j["email"] = r.email;
    j["newsletter"] = r.newsletter;
    j["app_id"] = r.appId;
    j["created_at"] = dateText(r.createdAt);
    j["standing"] = standingWord(r.standing);
    j["highscore"] = r.totals.highscore;
    j["gems"] = r.totals.gems;
    j["games_played"] = r.totals.gamesPlayed;
    j["seconds_played"] = r.totals.playSeconds;
    j["platform"] = platformWireWord(r.totals.os);
    j["country"] = r.country;
    // An account that has not reported totals yet gets null here, not a date made from an unset
    // time.
    j["totals_reported_at"] = r.reported ? nlohmann::ordered_json(dateText(r.totals.updatedAt)) : nlohmann::ordered_json();
    return j;
}

int usageError(std::FILE* err, const std::string& why) {
    std::fprintf(err, "vantro-server: %s\n%s", why.c_str(), adminUsage().c_str());
    return 2;
}

int admin(Store& store, const std::vector<std::string>& w, std::FILE* out, std::FILE* err) {
    // Without a verb this is empty, and the size check further down turns it into a usage error.
    const std::string& verb = w.size() > 1 ? w[1] : std::string();
    if (verb == "list") {
        std::fprintf(out, "%-8s %-24s %-24s %10s %s\n", "id", "login", "public name", "high score", "standing");
        // Pages by id instead of loading all accounts at once, relying on listAccounts to return
        // rows in id order after the given id. 2500 accounts take pages of 1000, 1000 and 500, and
        // the short page ends the loop. With exactly 1000, a second, empty page ends it before
        // back() is called.
        std::int64_t after = 0;
        for (;;) {
            const auto page = store.listAccounts(after, 1000);
            for (const auto& r : page) {
                std::fprintf(out, "%-8lld %-24s %-24s %10lld %s\n", static_cast<long long>(r.id), r.login.c_str(), r.publicName.c_str(),
                             static_cast<long long>(r.totals.highscore), standingWord(r.standing));
            }
            if (page.size() < 1000u) return 0;
            after = page.back().id;
        }
    }
    // The verbs below all read w[2], so this check has to stay ahead of them. "list" is handled
    // above because it takes no user.
    if (w.size() < 3) return usageError(err, "admin " + verb + " needs a user name");
    // The store is asked by this key, while messages repeat the name as the operator typed it.
    const std::string key = loginKey(w[2]);
    auto missing = [&] {
        std::fprintf(err, "vantro-server: no account %s\n", w[2].c_str());
        return 1;
    };
    if (verb == "show" || verb == "export") {
        auto record = store.accountRecord(key);
        // A deleted account can still have a record, so its standing is checked too and it is
        // reported like a missing one.
        if (!record || record->standing == Standing::Deleted) return missing();
        // An indent of 2 spreads "show" over several lines; -1 puts "export" on a single line.
        std::fprintf(out, "%s\n", recordJson(*record).dump(verb == "show" ? 2 : -1).c_str());
        return 0;
    }
    if (verb == "rename") {
        if (w.size() < 4) return usageError(err, "admin rename needs a user name and the new public name");
        // Filtering comes before the cut, so the length limit applies to what the filter leaves.
        // The message prints the resulting name, which may differ from the one typed.
        std::string name = filterPublicName(w[3]);
        if (name.size() > MAX_PUBLIC_NAME_LENGTH) name.resize(MAX_PUBLIC_NAME_LENGTH);
        if (!store.setPublicName(key, name)) return missing();
        std::fprintf(out, "%s is now shown as \"%s\"\n", w[2].c_str(), name.c_str());
        return 0;
    }
    if (verb == "ban" || verb == "unban") {
        if (!store.setStanding(key, verb == "ban" ? Standing::Banned : Standing::Active)) return missing();
        std::fprintf(out, "%s %s\n", w[2].c_str(), verb == "ban" ? "banned: no logins, off the rankings" : "unbanned");
        return 0;
    }
    if (verb == "delete") {
        if (!store.deleteAccount(key)) return missing();
        std::fprintf(out, "%s deleted: name, e-mail, password and totals wiped\n", w[2].c_str());
        return 0;
    }
    return usageError(err, "unknown admin command " + verb);
}

}  // namespace

std::string adminUsage() {
    return "usage: vantro-server COMMAND [--db URL] [--pg-schema NAME]\n"
           "  migrate                  bring the database's schema up to date and stop\n"
           "  backup FILE              consistent copy of a live SQLite store into FILE\n"
           "  admin list               every account\n"
           "  admin show USER          one account's stored data (no password hash)\n"
           "  admin export USER        the same as one line of JSON, for a player's data request\n"
           "  admin rename USER NAME   change the public name the rankings show\n"
           "  admin ban USER           refuse the account's logins and take it off the rankings\n"
           "  admin unban USER\n"
           "  admin delete USER        wipe the account's personal data and totals; the name is free again\n"
           "The database also comes from VANTRO_DB and the schema from VANTRO_PG_SCHEMA.\n";
}

// Only the first argument counts, so options have to follow the command: "--db URL migrate" is not
// recognised as one.
bool isAdminCommand(const std::vector<std::string>& args) {
    return !args.empty() && (args[0] == "migrate" || args[0] == "backup" || args[0] == "admin");
}

// Later sources win: built-in default, then environment, then command line. Call it only when
// isAdminCommand(args) is true; that guarantees at least one word, and words[0] is read below
// without a check.
int runAdminCommand(const std::vector<std::string>& args, const std::function<const char*(const char*)>& getEnv, std::FILE* out,
                    std::FILE* err) {
    Command c;
    if (const char* db = getEnv("VANTRO_DB")) c.db = db;
    if (const char* schema = getEnv("VANTRO_PG_SCHEMA")) c.schema = schema;
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--db" || args[i] == "--pg-schema") && i + 1 < args.size()) {
            (args[i] == "--db" ? c.db : c.schema) = args[i + 1];
            // Steps over the option's value, which would otherwise be taken for a command word.
            ++i;
        } else if (args[i].rfind("--db=", 0) == 0) {
            c.db = args[i].substr(5);
        } else if (args[i] == "--help" || args[i] == "-h") {
            // Help is answered while the arguments are still being read, so "migrate --help"
            // returns before the database is opened.
            std::fputs(adminUsage().c_str(), out);
            return 0;
        } else {
            c.words.push_back(args[i]);
        }
    }
    try {
        // Opening brings the schema up to date for every command, even "admin list"; "migrate"
        // itself has only the version left to print.
        auto store = openStore(c.db, c.schema, 1);  // applies the migrations
        const std::string& command = c.words[0];
        if (command == "migrate") {
            std::fprintf(out, "%s store at schema version %d\n", store->kind().c_str(), store->schemaVersion());
            return 0;
        }
        if (command == "backup") {
            if (c.words.size() < 2) return usageError(err, "backup needs a file");
            // Copying a live store is offered by SqliteStore alone, so the cast yields null for
            // another kind and the operator is pointed to that database's own tool.
            auto* sqlite = dynamic_cast<SqliteStore*>(store.get());
            if (!sqlite) {
                std::fprintf(err, "vantro-server: backup copies SQLite stores; for PostgreSQL use pg_dump\n");
                return 1;
            }
            sqlite->backupTo(c.words[1]);
            std::fprintf(out, "backed up to %s\n", c.words[1].c_str());
            return 0;
        }
        return admin(*store, c.words, out, err);
    } catch (const StoreError& e) {
        // Only StoreError becomes exit code 1 here; other exceptions pass on to the caller.
        std::fprintf(err, "vantro-server: %s\n", e.what());
        return 1;
    }
}

}  // namespace server
