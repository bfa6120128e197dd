/*
 * Cleans, checks and compares user names by Unicode character, using utf8proc for decoding,
 * normalization and categories. cleanName reduces any text to the permitted characters, and
 * isAcceptableNewUserName accepts a name only if that cleaning leaves it unchanged. isUsableLogin
 * applies looser rules, and sameUserName compares the folded keys from userNameKey. Text is passed
 * through validPart before it goes to mapped, which expects valid UTF-8.
 */
#include "protocol/UserNames.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace online {
namespace {

// The view has no terminating zero, so the length always has to be passed along with this pointer.
const utf8proc_uint8_t* bytes(std::string_view s) { return reinterpret_cast<const utf8proc_uint8_t*>(s.data()); }

// Calls `f(codepoint)` for each valid character; invalid bytes are skipped one at a time.
template <class F>
void forEachCharacter(std::string_view s, F f) {
    std::size_t at = 0;
    while (at < s.size()) {
        utf8proc_int32_t cp = -1;
        const utf8proc_ssize_t n = utf8proc_iterate(bytes(s.substr(at)), static_cast<utf8proc_ssize_t>(s.size() - at), &cp);
        // utf8proc_iterate reports a bad sequence with a negative result; moving on by a single
        // byte lets the next good character be found.
        if (n <= 0 || cp < 0) {
            ++at;
            continue;
        }
        f(cp);
        at += static_cast<std::size_t>(n);
    }
}

bool isValidUtf8(std::string_view s) {
    std::size_t at = 0;
    while (at < s.size()) {
        utf8proc_int32_t cp = -1;
        const utf8proc_ssize_t n = utf8proc_iterate(bytes(s.substr(at)), static_cast<utf8proc_ssize_t>(s.size() - at), &cp);
        if (n <= 0 || cp < 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

void append(std::string& out, utf8proc_int32_t cp) {
    // Four bytes are the longest UTF-8 form of a code point.
    utf8proc_uint8_t buf[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(cp, buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

// Valid UTF-8 mapped with `options`; nothing when utf8proc refuses it.
std::optional<std::string> mapped(std::string_view valid, utf8proc_option_t options) {
    if (valid.empty()) return std::string();
    utf8proc_uint8_t* out = nullptr;
    const utf8proc_ssize_t n = utf8proc_map(bytes(valid), static_cast<utf8proc_ssize_t>(valid.size()), &out, options);
    // utf8proc_map allocates the result with malloc. Taking ownership before the error check frees
    // it on every path, and freeing null does nothing.
    std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(out, &std::free);
    if (n < 0 || !out) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(out), static_cast<std::size_t>(n));
}

// Only decimal digits count as digits; characters such as Roman numeral signs and superscripts
// fall in other number categories and are left out.
bool isLetterOrDigit(utf8proc_category_t c) {
    switch (c) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_ND: return true;
        default: return false;
    }
}

bool isMark(utf8proc_category_t c) { return c == UTF8PROC_CATEGORY_MN || c == UTF8PROC_CATEGORY_MC || c == UTF8PROC_CATEGORY_ME; }

// Besides control and format characters this covers surrogates, private use, unassigned code
// points and the line and paragraph separators. Ordinary spaces are not included.
bool isControlOrFormat(utf8proc_category_t c) {
    return c == UTF8PROC_CATEGORY_CC || c == UTF8PROC_CATEGORY_CF || c == UTF8PROC_CATEGORY_CS || c == UTF8PROC_CATEGORY_CO ||
           c == UTF8PROC_CATEGORY_CN || c == UTF8PROC_CATEGORY_ZL || c == UTF8PROC_CATEGORY_ZP;
}

std::string validPart(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    forEachCharacter(text, [&](utf8proc_int32_t cp) { append(out, cp); });
    return out;
}

}  // namespace

std::size_t characterCount(std::string_view utf8) {
    std::size_t n = 0, at = 0;
    while (at < utf8.size()) {
        utf8proc_int32_t cp = -1;
        const utf8proc_ssize_t used = utf8proc_iterate(bytes(utf8.substr(at)), static_cast<utf8proc_ssize_t>(utf8.size() - at), &cp);
        // An invalid byte counts as one character here, although forEachCharacter would skip it:
        // 'a', 0xFF, 'b' gives 3.
        at += used > 0 ? static_cast<std::size_t>(used) : 1;
        ++n;
    }
    return n;
}

std::string cleanName(std::string_view text, std::size_t maxCharacters) {
    // Composing first makes the limit count what is stored: 'e' followed by a combining acute
    // accent becomes one character and uses one place.
    const std::string nfc = mapped(validPart(text), static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE)).value_or("");
    std::string out;
    std::size_t kept = 0;
    bool afterBase = false;  // a mark belongs to the letter before it
    forEachCharacter(nfc, [&](utf8proc_int32_t cp) {
        if (kept >= maxCharacters) return;
        const utf8proc_category_t c = utf8proc_category(cp);
        bool keep = false;
        if (isLetterOrDigit(c)) {
            keep = true;
            afterBase = true;
        } else if (isMark(c)) {
            // Marks leave afterBase as it is, so several can follow one letter. A mark at the
            // start, or after a space or a dropped character, is dropped.
            keep = afterBase;
        } else {
            keep = cp == ' ' || cp == '_' || cp == '.';
            afterBase = false;
        }
        if (!keep) return;
        append(out, cp);
        ++kept;
    });
    return out;
}

bool isAcceptableNewUserName(std::string_view name) {
    if (name.empty() || name.front() == ' ' || name.back() == ' ') return false;
    // Comparing with the cleaned form refuses invalid bytes, uncomposed letters and forbidden
    // characters in one test, without repeating cleanName's rules.
    if (cleanName(name) != name) return false;
    bool hasLetterOrDigit = false;
    forEachCharacter(name, [&](utf8proc_int32_t cp) { hasLetterOrDigit = hasLetterOrDigit || isLetterOrDigit(utf8proc_category(cp)); });
    // Names made only of permitted punctuation, such as "._.", survive the cleaning and are
    // refused here.
    return hasLetterOrDigit;
}

bool isUsableLogin(std::string_view login) {
    // Validity is tested explicitly because the counting and category checks below tolerate or
    // skip bad bytes. Unlike a new name, a login may hold other punctuation and need not be
    // composed.
    if (login.empty() || login.front() == ' ' || login.back() == ' ' || !isValidUtf8(login)) return false;
    if (characterCount(login) > MAX_NAME_CHARACTERS) return false;
    bool clean = true;
    forEachCharacter(login, [&](utf8proc_int32_t cp) { clean = clean && !isControlOrFormat(utf8proc_category(cp)); });
    return clean;
}

// The key is for comparison, not display: compatibility forms, letter case and ignorable
// characters are folded away, so "ANNA", "anna" and a full-width spelling share the key "anna". If
// utf8proc refuses the text, its valid part serves as the key, with case kept.
std::string userNameKey(std::string_view name) {
    const auto options =
        static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT | UTF8PROC_CASEFOLD | UTF8PROC_IGNORE);
    if (auto key = mapped(validPart(name), options)) return *key;
    return validPart(name);
}

bool sameUserName(std::string_view a, std::string_view b) { return userNameKey(a) == userNameKey(b); }

}  // namespace online
