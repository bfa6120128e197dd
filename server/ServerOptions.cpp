/*
 * Turns the command line and the environment into a ServerConfig, or into a message to print.
 * Settings from the environment are rewritten as ordinary options and put in front of the given
 * ones, so a single loop handles both and a later single value replaces an earlier one. Rules that
 * span several options (versions per application, the TLS pair, the salt) are checked after the
 * loop, when the order of the options no longer matters. The config is handed over only when every
 * check has passed.
 */
#include "server/ServerOptions.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>

namespace server {
namespace {

// At most five digits keep std::stoi from overflowing; 99999 still gets that far and is refused by
// the last test. Signs and blanks are refused, and 0 is allowed.
bool parsePort(const std::string& text, int& port) {
    if (text.empty() || text.size() > 5) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    port = std::stoi(text);
    return port <= 65535;
}

// Refuses a file whose mode lets group or others read or write it, so 0640 fails and 0600 passes.
// The result may be an empty string, which parseServerOptions() then reports as a missing salt.
std::optional<std::string> readSaltFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    struct stat st {};
    if (!in || stat(path.c_str(), &st) != 0) {
        error = "cannot read the salt file " + path;
        return std::nullopt;
    }
    // Whoever reads the salt can forge any player's totals.
    if (st.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) {
        error = "the salt file " + path + " is open to other users: chmod 600 it";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string salt = text.str();
    while (!salt.empty() && (salt.back() == '\n' || salt.back() == '\r' || salt.back() == ' ')) salt.pop_back();
    // Trailing line ends and spaces are gone by now, since editors and echo add a newline that
    // isUsableSalt() would refuse.
    return salt;
}

// Every option can also come from the environment (VANTRO_ and the option's name in capitals,
// "VANTRO_DB_CONNECTIONS=16"), as service managers and containers pass settings. The command
// line wins: its options come later.
constexpr const char* VALUE_OPTIONS[] = {
    "--listen",   "--db",          "--pg-schema",    "--app-id",          "--newest-version",          "--salt-file",
    "--tls-cert", "--tls-key",     "--threads",      "--db-connections",  "--logins-per-minute",       "--account-logins-per-minute",
    "--log",      "--campaigns",   "--hash-threads", "--max-connections", "--connections-per-address", "--account-failures-per-hour",
    "--web-dir",  "--cors-origin", "--verified-digests", "--report-threads",
    "--store-threads", "--db-wait-ms",
    "--trusted-proxy", "--metrics-from",
};
// Options without a value. One listed among VALUE_OPTIONS by mistake would have its variable's
// text passed on as a separate argument, and the parser would stop at it as an unknown option.
constexpr const char* SWITCH_OPTIONS[] = {"--no-access-log", "--proven-only"};

// "--db-wait-ms" becomes VANTRO_DB_WAIT_MS: substr(2) drops the leading dashes, so the option must
// have them. The cast is needed because std::toupper is undefined for negative char values.
std::string environmentName(std::string_view option) {
    std::string name = "VANTRO_";
    for (char c : option.substr(2)) name += c == '-' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Builds the argument list the parser reads, environment first. Options that collect values, such
// as --app-id and --cors-origin, therefore add to what the environment gave, while for the others
// the last value stands.
std::vector<std::string> withEnvironment(const std::vector<std::string>& args, const std::function<const char*(const char*)>& getEnv) {
    std::vector<std::string> all;
    for (const char* option : VALUE_OPTIONS) {
        // A variable set to nothing counts as unset.
        if (const char* v = getEnv(environmentName(option).c_str()); v && *v) {
            all.push_back(option);
            all.push_back(v);
        }
    }
    for (const char* option : SWITCH_OPTIONS) {
        const char* v = getEnv(environmentName(option).c_str());
        // Other values, "0" and "TRUE" among them, leave the switch out.
        if (v && (std::string_view(v) == "1" || std::string_view(v) == "true" || std::string_view(v) == "yes")) {
            all.push_back(option);
        }
    }
    all.insert(all.end(), args.begin(), args.end());
    return all;
}

}  // namespace

std::string serverVersionLine() { return std::string("vantro-server ") + VANTRO_VERSION; }

// Both 16 and 256 characters are accepted. The ranges are spelled out instead of using
// std::isalnum, so the locale has no say in what a letter is.
bool isUsableSalt(const std::string& salt) {
    if (salt.size() < 16 || salt.size() > 256) return false;
    for (char c : salt) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

// Only the application id and the name of the salt variable come from constants. The other
// defaults are typed into the text, so a default changed in ServerConfig must be changed here as
// well.
std::string serverUsage() {
    return "usage: vantro-server [options]\n"
           "  --listen HOST:PORT       address to serve (default 127.0.0.1:8765; port 0 picks one)\n"
           "  --db sqlite:PATH         SQLite file (default sqlite:vantro-server.db in the working folder)\n"
           "  --db postgresql://...    PostgreSQL database\n"
           "  --pg-schema NAME         PostgreSQL schema (default public)\n"
           "  --app-id ID              an application identifier to serve (repeatable; default " +
           std::string(DEFAULT_APP_ID) +
           ")\n"
           "  --newest-version [ID=]V  newest release of ID (default: the last --app-id)\n"
           "  --salt-file FILE         the integrity-hash salt (or the environment variable " +
           std::string(SALT_ENVIRONMENT) +
           ")\n"
           "  --tls-cert FILE --tls-key FILE   serve HTTPS\n"
           "  --threads N              I/O threads (default: one per core)\n"
           "  --hash-threads N         threads hashing passwords for account requests (default 2)\n"
           "  --verified-digests N     accounts whose verified password skips the hash on the next\n"
           "                           reports (default 100000; 0: every report hashes)\n"
           "  --report-threads N       threads answering the reports of verified players, beside\n"
           "                           the hash pool (default 2)\n"
           "  --max-connections N      open connections in total (default 10000; beyond: 503)\n"
           "  --connections-per-address N  open connections from one address (default 256)\n"
           "  --db-connections N       database connections (default 8)\n"
           "  --db-wait-ms N           how long a request waits for a free database connection\n"
           "                           (default 2000; beyond: 503)\n"
           "  --store-threads N        threads reading the store for ranking misses, replay downloads\n"
           "                           and /healthz, off the I/O threads (default 4)\n"
           "  --logins-per-minute N    account requests per address (default 30)\n"
           "  --account-logins-per-minute N  failed logins per account and address (default 10)\n"
           "  --account-failures-per-hour N  failed logins per account from anywhere (default 100)\n"
           "  --no-access-log          leave out the per-request lines\n"
           "  --proven-only            the scores ranking lists only high scores proven by their replay\n"
           "  --web-dir DIR            the browser build of the game, served at /play/ (default: the\n"
           "                           web build's output when there is one; \"\" serves none)\n"
           "  --cors-origin ORIGIN     web page origins allowed to call the API (repeatable or comma-separated;\n"
           "                           * for any)\n"
           "  --log FILE               append the log to FILE instead of stderr (SIGHUP reopens it)\n"
           "  --trusted-proxy CIDR[,CIDR]  reverse proxies whose X-Forwarded-For is believed (for limits and logs)\n"
           "  --metrics-from CIDR[,CIDR]   clients that may read /metrics (default 127.0.0.0/8,::1)\n"
           "  --campaigns DIR          house video campaigns served under /ads/ (default: the build's)\n"
           "  --version                print the version and stop\n"
           "Every option can also be set in the environment: VANTRO_ and its name in capitals\n"
           "(VANTRO_LISTEN=0.0.0.0:8765, VANTRO_DB=..., VANTRO_NO_ACCESS_LOG=1); the command line wins.\n"
           "Commands: vantro-server migrate | backup FILE | admin ... (vantro-server admin --help)\n";
}

ParsedOptions parseServerOptions(const std::vector<std::string>& givenArgs, const std::function<const char*(const char*)>& getEnv) {
    const std::vector<std::string> args = withEnvironment(givenArgs, getEnv);
    ParsedOptions out;
    ServerConfig c;
    std::string saltFile;
    std::vector<std::string> versions;
    // Returns the result with config still unset, which is how the caller tells a refusal from
    // success.
    auto fail = [&](std::string message) {
        out.message = std::move(message);
        return out;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            // Moves i onto the value, and the loop's own ++i then steps past it. The next argument
            // is taken whatever it looks like, even if it starts with dashes.
            into = args[++i];
            return true;
        };
        // Reads a number into an int, size_t or double field, with both bounds allowed. Parsing as
        // a double means "1e4" works as 10000.
        auto number = [&](auto& into, double min, double max) {
            std::string v;
            if (!value(v)) return false;
            try {
                size_t used = 0;
                const double d = std::stod(v, &used);
                // std::stod stops at the first character it cannot use: for "8x" it reports 1 of 2
                // characters used, so the text is refused. Text that is no number at all makes it
                // throw, which ends in the catch below.
                if (used != v.size() || d < min || d > max) return false;
                into = static_cast<std::remove_reference_t<decltype(into)>>(d);
                return true;
            } catch (...) {
                return false;
            }
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Returns at once, so asking for help needs no salt and ignores the options that
            // follow.
            out.help = true;
            out.message = serverUsage();
            return out;
        } else if (a == "--listen") {
            if (!value(v)) return fail("--listen needs HOST:PORT");
            const auto colon = v.rfind(':');
            // The last colon splits the text, so a host with colons of its own stays whole. npos
            // must be tested before the port is cut out: npos + 1 is 0, and a bare "8765" would be
            // read as a port without a host. A colon at position 0 means the host is missing.
            if (colon == std::string::npos || colon == 0 || !parsePort(v.substr(colon + 1), c.port)) {
                return fail("--listen needs HOST:PORT, got " + v);
            }
            c.host = v.substr(0, colon);
        } else if (a == "--db") {
            if (!value(c.db)) return fail("--db needs sqlite:PATH or postgresql://...");
        } else if (a == "--pg-schema") {
            if (!value(c.pgSchema)) return fail("--pg-schema needs a name");
        } else if (a == "--app-id") {
            if (!value(v) || v.empty()) return fail("--app-id needs an identifier");
            c.appIds.push_back(v);
        } else if (a == "--newest-version") {
            if (!value(v)) return fail("--newest-version needs a version");
            // Kept for after the loop, because a version without an id belongs to the last
            // --app-id, which may still be to come.
            versions.push_back(v);
        } else if (a == "--salt-file") {
            if (!value(saltFile)) return fail("--salt-file needs a file");
        } else if (a == "--tls-cert") {
            if (!value(c.tlsCert)) return fail("--tls-cert needs a file");
        } else if (a == "--tls-key") {
            if (!value(c.tlsKey)) return fail("--tls-key needs a file");
        } else if (a == "--threads") {
            if (!number(c.threads, 1, 256)) return fail("--threads needs a number from 1 to 256");
        } else if (a == "--hash-threads") {
            if (!number(c.concurrentHashes, 1, 256)) return fail("--hash-threads needs a number from 1 to 256");
        } else if (a == "--report-threads") {
            if (!number(c.reportThreads, 1, 256)) return fail("--report-threads needs a number from 1 to 256");
        } else if (a == "--verified-digests") {
            if (!number(c.verifiedDigests, 0, 1e8)) return fail("--verified-digests needs a number from 0 to 100000000");
        } else if (a == "--max-connections") {
            if (!number(c.http.connections, 1, 1e7)) return fail("--max-connections needs a number");
        } else if (a == "--connections-per-address") {
            if (!number(c.http.connectionsPerAddress, 1, 1e7)) return fail("--connections-per-address needs a number");
        } else if (a == "--store-threads") {
            if (!number(c.storeThreads, 1, 256)) return fail("--store-threads needs a number from 1 to 256");
        } else if (a == "--db-wait-ms") {
            if (!number(c.dbWaitMilliseconds, 1, 600000)) return fail("--db-wait-ms needs a number from 1 to 600000");
        } else if (a == "--db-connections") {
            if (!number(c.dbConnections, 1, 256)) return fail("--db-connections needs a number from 1 to 256");
        } else if (a == "--logins-per-minute") {
            if (!number(c.loginsPerMinutePerAddress, 1, 1e9)) return fail("--logins-per-minute needs a number");
            // The burst follows the rate: --logins-per-minute 60 allows 60 a minute and 60 in one
            // go. Without the option both keep their own defaults. The two account limits below
            // work the same way.
            c.loginBurstPerAddress = c.loginsPerMinutePerAddress;
        } else if (a == "--account-logins-per-minute") {
            if (!number(c.loginsPerMinutePerAccount, 1, 1e9)) return fail("--account-logins-per-minute needs a number");
            c.loginBurstPerAccount = c.loginsPerMinutePerAccount;
        } else if (a == "--account-failures-per-hour") {
            if (!number(c.accountFailuresPerHour, 1, 1e9)) return fail("--account-failures-per-hour needs a number");
            c.accountFailureBurst = c.accountFailuresPerHour;
        } else if (a == "--no-access-log") {
            c.accessLog = false;
        } else if (a == "--proven-only") {
            c.provenOnly = true;
        } else if (a == "--web-dir") {
            if (!value(c.webDir)) return fail("--web-dir needs a folder");
        } else if (a == "--cors-origin") {
            // A list too ("https://a.example, https://b.example"), as one environment variable
            // carries them: an origin holds neither a comma nor a space.
            const size_t before = c.corsOrigins.size();
            if (value(v)) {
                std::replace(v.begin(), v.end(), ',', ' ');
                std::istringstream items(v);
                for (std::string origin; items >> origin;) c.corsOrigins.push_back(origin);
            }
            // Comparing the counts catches a missing value as well as one of nothing but commas
            // and blanks, since neither adds an origin.
            if (c.corsOrigins.size() == before) return fail("--cors-origin needs an origin such as https://example.org");
        } else if (a == "--log") {
            if (!value(c.logFile) || c.logFile.empty()) return fail("--log needs a file");
        } else if (a == "--trusted-proxy" || a == "--metrics-from") {
            if (!value(v)) return fail(a + " needs CIDR[,CIDR...]");
            std::string error;
            auto ranges = AddressRanges::parse(v, error);
            if (!ranges) return fail(a + ": " + error);
            if (a == "--trusted-proxy") {
                // Replaces the earlier ranges instead of adding to them, so several ranges must be
                // given in one comma-separated value.
                c.trustedProxies = TrustedProxies(std::move(*ranges));
            } else {
                c.metricsFrom = std::move(*ranges);
            }
        } else if (a == "--campaigns") {
            if (!value(c.campaignsFolder) || c.campaignsFolder.empty()) return fail("--campaigns needs a folder");
        } else if (a == "--version") {
            // help also marks the version text, so the caller sees output that was asked for, not
            // an error.
            out.help = true;
            out.message = serverVersionLine();
            return out;
        } else {
            return fail("unknown option " + a + "\n" + serverUsage());
        }
    }
    for (const auto& v : versions) {
        const auto eq = v.find('=');
        // With --app-id a --app-id b, the value "2.0" is stored for b and "a=2.1" for a. With no
        // --app-id at all the default id is used. A later entry for the same id overwrites the
        // earlier one.
        const std::string app = eq == std::string::npos ? c.applicationIds().back() : v.substr(0, eq);
        c.newestVersions[app] = eq == std::string::npos ? v : v.substr(eq + 1);
    }
    // True when exactly one of the two is given; both or neither is fine.
    if (c.tlsCert.empty() != c.tlsKey.empty()) return fail("--tls-cert and --tls-key go together");
    // A salt file takes precedence over the variable: when the file cannot be used the start is
    // refused, without falling back to the environment.
    if (!saltFile.empty()) {
        std::string error;
        auto salt = readSaltFile(saltFile, error);
        if (!salt) return fail(error);
        c.salt = *salt;
    } else if (const char* env = getEnv(SALT_ENVIRONMENT)) {
        c.salt = env;
    }
    if (c.salt.empty()) {
        return fail(std::string("no hash salt: give --salt-file FILE or set ") + SALT_ENVIRONMENT);
    }
    // Applies to both sources. Only the file's text had its trailing blanks removed, so a blank in
    // the variable is refused here.
    if (!isUsableSalt(c.salt)) return fail("the hash salt must be 16 to 256 ASCII letters and digits");
    out.config = std::move(c);
    return out;
}

}  // namespace server
