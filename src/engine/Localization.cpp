/*
 * Loads a folder of JSON string tables, chooses a language for the device and serves texts from
 * the table in use. The constructor fills tables_, keyed by lower-case code, and nothing changes
 * that map afterwards, so loaded_ can point straight into it. Locale names from the environment
 * are turned into codes and matched against those keys. Choosing a device culture does not load
 * it: text() finds nothing until changeLanguage() succeeds, which also calls the registered
 * handlers.
 */
#include "engine/Localization.h"

#include "engine/Concurrency.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Far above any real table; keeps a stray huge file from being read whole.
constexpr std::uintmax_t MAX_TABLE_BYTES = 4 * 1024 * 1024;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// True for empty text, so isLanguageCode() checks the length of a part as well.
bool allOf(std::string_view text, int (*pred)(int)) {
    return std::all_of(text.begin(), text.end(), [pred](char c) { return pred(static_cast<unsigned char>(c)) != 0; });
}

// Returns at least one part, even for empty text, so callers may read parts[0] unchecked. Empty
// parts are kept: "a--b" gives "a", "" and "b". The parts are views and must not outlive the text.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

/// "pl", "zh-CN", "sr-Latn-RS": a language of 2-3 letters, then subtags of 2-8 letters or digits.
bool isLanguageCode(std::string_view code) {
    // "zh-CN" passes; "e" and "english" fail on the length of the language, and "en-" fails on its
    // empty subtag.
    auto parts = split(code, '-');
    if (parts[0].size() < 2 || parts[0].size() > 3 || !allOf(parts[0], std::isalpha)) return false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].size() < 2 || parts[i].size() > 8 || !allOf(parts[i], std::isalnum)) return false;
    }
    return true;
}

// "sr-Latn-RS" gives "sr"; a code without a dash comes back whole, since find then returns npos.
std::string superset(std::string_view code) { return std::string(code.substr(0, code.find('-'))); }

}  // namespace

std::string Localization::defaultFolder() { return Resources::defaultAssetsFolder() + "/lang"; }

Localization::Localization(std::string folder) : folder_(std::move(folder)) { loadFolder(); }

namespace {
// What one read hands back through its future; the error travels with it so that loadFolder() does
// the logging, in file order.
struct ReadTable {
    Localization::Table table;
    std::string error;  // empty when the table is good
};

// Reads and checks one table file; touches nothing shared, so tables are read side by side.
ReadTable readTable(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    ReadTable r;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec || size > MAX_TABLE_BYTES) {
        r.error = ec ? ec.message() : std::string("larger than a string table can be");
        return r;
    }
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without end-of-file, so it is caught
    // here and not reported as bad JSON.
    if (!in.good() && !in.eof()) {
        r.error = "cannot be read";
        return r;
    }
    // With exceptions off, a syntax error yields a discarded value, tested next.
    auto json = nlohmann::json::parse(content, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) {
        r.error = "not valid JSON";
        return r;
    }
    if (!json.is_object()) {
        r.error = "not a JSON object of key and text";
        return r;
    }
    for (auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            r.error = "the value of \"" + key + "\" is not text";
            // One bad value rejects the whole table, so the entries copied before it are dropped.
            r.table.clear();
            return r;
        }
        r.table.emplace(key, value.get<std::string>());
    }
    return r;
}
}  // namespace

void Localization::loadFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(folder_, ec);
    if (ec) {
        Log::line("localization: no string tables, cannot read " + folder_ + ": " + ec.message());
        return;
    }
    std::vector<fs::path> files;
    for (const auto& entry : it) {
        // The extension is matched by exact case, and an entry whose type cannot be read counts as
        // no regular file.
        if (entry.path().extension() == ".json" && entry.is_regular_file(ec)) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    // Parsing every table is a good part of start-up: read them in parallel, then take them
    // in file order so the log and the choice between duplicates stay the same.
    std::vector<std::future<ReadTable>> reads;
    reads.reserve(files.size());
    for (const auto& path : files) {
        if (isLanguageCode(path.stem().string()))
            reads.push_back(std::async(SIDE_BY_SIDE, readTable, path));
        else
            reads.emplace_back();
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path& path = files[i];
        const std::string code = path.stem().string();
        const std::string where = "localization: skipped " + path.string() + ": ";
        if (!reads[i].valid()) {
            Log::line(where + "the file name is not a language code");
            continue;
        }
        // Blocks until this table is read; get() may be called only once per future.
        ReadTable read = reads[i].get();
        // The first good table in file order wins. A broken one is never stored, so with
        // "en-US.json" unreadable, "en-us.json" can still serve the language.
        if (tables_.count(lower(code))) {
            Log::line(where + "another table already has that language");
            continue;
        }
        if (!read.error.empty()) {
            Log::line(where + read.error);
            continue;
        }
        tables_.emplace(lower(code), Language{code, std::move(read.table)});
    }
}

std::vector<std::string> Localization::supportedLanguages() const {
    std::vector<std::string> codes;
    for (const auto& [key, language] : tables_) codes.push_back(language.code);
    // The map is ordered by lower-case key, which can differ from the order of the spellings: "de"
    // precedes "EN" there, but "EN" sorts first here.
    std::sort(codes.begin(), codes.end());
    return codes;
}

bool Localization::isLanguageSupported(std::string_view code) const { return supportedCode(code).has_value(); }

std::optional<std::string> Localization::supportedCode(std::string_view code) const {
    auto it = tables_.find(lower(code));
    if (it == tables_.end()) return std::nullopt;
    return it->second.code;
}

std::optional<std::string> Localization::codeFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    locale = locale.substr(0, locale.find('@'));
    locale = locale.substr(0, locale.find('.'));
    if (locale.empty() || locale == "C" || locale == "POSIX") return std::nullopt;
    std::string code;
    // An underscore takes precedence as separator, and dashes split only when there is none.
    // "sr_latn_rs.UTF-8" has lost its codeset by now and becomes "sr", "latn", "rs", then
    // "sr-Latn-RS".
    auto parts = split(locale, locale.find('_') != std::string_view::npos ? '_' : '-');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string part(parts[i]);
        if (i == 0) {
            part = lower(part);
        } else if (part.size() == 2) {  // a territory
            for (char& c : part) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else if (part.size() == 4) {  // a script: "Latn"
            part = lower(part);
            part[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(part[0])));
        }
        code += (i == 0 ? "" : "-") + part;
    }
    // Parts of other lengths were kept as spelled, so the assembled code still has to pass the
    // general check.
    if (!isLanguageCode(code)) return std::nullopt;
    return code;
}

std::optional<std::string> Localization::deviceLanguage(const Getenv& getenv) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* raw = getenv(name);
        if (!raw || !*raw) continue;
        std::string_view value(raw);
        if (std::string_view(name) == "LANGUAGE") {
            // A priority list, "pl:en"; its first entry is the one wanted.
            auto entries = split(value, ':');
            // ":pl" gives "pl". Later entries are never tried: if the first names no language, the
            // search moves on to the next variable.
            auto first = std::find_if(entries.begin(), entries.end(), [](auto e) { return !e.empty(); });
            if (first == entries.end()) continue;
            value = *first;
        }
        std::string_view base = value.substr(0, value.find_first_of(".@"));
        // Ends the search instead of moving on: LC_ALL=C with LANG=pl_PL gives no language. The
        // codeset is cut off first, so "C.UTF-8" counts as "C".
        if (base == "C" || base == "POSIX") return std::nullopt;
        if (auto code = codeFromLocale(value)) return code;
        // A value that names no language is passed over, as the C library does.
    }
    return std::nullopt;
}

std::optional<std::string> Localization::deviceLanguage() {
    return deviceLanguage([](const char* name) { return std::getenv(name); });
}

std::optional<Culture> Localization::deviceCultureIfSupported() const {
    auto device = getenv_ ? deviceLanguage(getenv_) : deviceLanguage();
    if (!device) return std::nullopt;
    if (auto code = supportedCode(*device)) return Culture{*code};
    // Lower case because it is compared below with the map's keys, which are lower case too.
    const std::string language = lower(superset(*device));
    if (auto code = supportedCode(language)) return Culture{*code};
    // Another region of the same language reads better than English ("zh-TW" -> "zh-CN").
    for (const auto& [key, table] : tables_) {
        // Several regions may match; the first key in order wins, so "zh-TW" picks "zh-CN" before
        // "zh-HK".
        if (superset(key) == language) return Culture{table.code};
    }
    return std::nullopt;
}

bool Localization::changeLanguage(std::string_view code) {
    auto it = tables_.find(lower(code));
    if (it == tables_.end()) return false;
    // Both members are set before the handlers run, so a handler that calls text() already gets
    // the new language. Choosing the current language again notifies too.
    current_ = it->second.code;
    loaded_ = &it->second.table;
    notifyChanged();
    return true;
}

// There is no fallback to another language: a missing key gives null, as does any key before the
// first change. The pointer refers into the table, not to a copy.
const std::string* Localization::text(std::string_view key) const {
    if (!loaded_) return nullptr;
    auto it = loaded_->find(key);
    return it == loaded_->end() ? nullptr : &it->second;
}

const Localization::Table* Localization::table(std::string_view code) const {
    auto it = tables_.find(lower(code));
    return it == tables_.end() ? nullptr : &it->second.table;
}

void Localization::setLanguageChangedHandler(ChangedHandler handler) {
    // Ids handed out earlier stay retired, since the counter is not reset; removing one later does
    // nothing. The new handler's id is not returned.
    listeners_.clear();
    addLanguageChangedListener(std::move(handler));
}

Localization::ListenerId Localization::addLanguageChangedListener(ChangedHandler handler) {
    ListenerId id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(handler));
    return id;
}

void Localization::removeLanguageChangedListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void Localization::notifyChanged() {
    // A handler may add or remove handlers (a screen text that goes away): walk a snapshot
    // of ids and call only those still registered.
    std::vector<ListenerId> ids;
    for (const auto& [id, handler] : listeners_) ids.push_back(id);
    for (ListenerId id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& e) { return e.first == id; });
        if (it == listeners_.end()) continue;
        // Called through a copy, because a handler that removes itself would otherwise destroy the
        // function while it runs. Handlers added during the walk are not in the snapshot and wait
        // for the next change.
        ChangedHandler handler = it->second;
        if (handler) handler(*this);
    }
}

}  // namespace engine
