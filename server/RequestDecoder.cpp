/*
 * Unpacks the data text of a request and turns it into a typed message, or into an error that says
 * what was wrong. decodePackedObject() does the unpacking and JSON parsing for the decoders, which
 * then read members through readString() and readInteger() with a limit for each. What is checked
 * here is form: kinds, lengths, ranges and known words. Passwords and the match with the request's
 * own \"aid\" are left to the callers. The end of the code holds login and name helpers and the
 * parsing and comparing of version numbers.
 */
#include "server/RequestDecoder.h"

#include "protocol/Crypt.h"
#include "protocol/MessagePacking.h"
#include "protocol/UserNames.h"

namespace server {
namespace {

using nlohmann::json;

// Reads one member; false (with `error` set) when it is missing or of the wrong kind.
bool readString(const json& o, const char* key, size_t maxLength, std::string& out, std::string& error) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) {
        error = std::string("\"") + key + "\" missing or not a string";
        return false;
    }
    const auto& s = it->get_ref<const std::string&>();
    // The length is in bytes, not characters, and an empty string passes. On failure `out` keeps
    // its old value.
    if (s.size() > maxLength) {
        error = std::string("\"") + key + "\" too long";
        return false;
    }
    out = s;
    return true;
}

// Both bounds are inclusive. A number written as 5.0 or as the string "5" is refused, because just
// JSON integers count. `out` is written on success alone.
bool readInteger(const json& o, const char* key, std::int64_t min, std::int64_t max, std::int64_t& out, std::string& error) {
    auto it = o.find(key);
    if (it == o.end() || !(it->is_number_integer() || it->is_number_unsigned())) {
        error = std::string("\"") + key + "\" missing or not a whole number";
        return false;
    }
    // Values above the signed 64-bit range must be caught before the conversion below:
    // 18446744073709551615 would turn into -1 and could pass where negative values are allowed.
    // The cast of `max` relies on it not being negative.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        error = std::string("\"") + key + "\" out of range";
        return false;
    }
    const auto v = it->get<std::int64_t>();
    if (v < min || v > max) {
        error = std::string("\"") + key + "\" out of range";
        return false;
    }
    out = v;
    return true;
}

bool hasControlCharacters(std::string_view s) {
    // Read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and count as below
    // 0x20.
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

Decoded<AccountMessage> decodeSignup(const json& o) {
    SignupMessage m;
    std::string error, newsletter;
    // The chain stops at the first member that fails, so `error` describes that one.
    if (!readString(o, "nuid", 256, m.login, error) || !readString(o, "npwd", 64, m.passwordDigest, error) ||
        !readString(o, "npub", 256, m.publicName, error) || !readString(o, "nema", MAX_EMAIL_LENGTH, m.email, error) ||
        !readString(o, "nnws", 1, newsletter, error) || !readString(o, "naid", 200, m.appId, error)) {
        return Decoded<AccountMessage>::fail(error);
    }
    // The length limit of 1 still lets an empty string or another character through, hence the
    // exact test.
    if (newsletter != "0" && newsletter != "1") return Decoded<AccountMessage>::fail("\"nnws\" not 0 or 1");
    m.newsletter = newsletter == "1";
    if (hasControlCharacters(m.email)) return Decoded<AccountMessage>::fail("\"nema\" has control characters");
    return {AccountMessage{std::move(m)}, {}};
}

// The four totals must lie between 0 and MAX_TOTAL. \"os\" and \"hsh\" are checked for kind and
// length and passed on as sent.
Decoded<AccountMessage> decodeLogupd(const json& o) {
    LogupdMessage m;
    std::string error;
    if (!readString(o, "uid", 256, m.login, error) || !readString(o, "pwd", 64, m.passwordDigest, error) ||
        !readInteger(o, "scr", 0, MAX_TOTAL, m.highscore, error) || !readInteger(o, "gem", 0, MAX_TOTAL, m.gems, error) ||
        !readInteger(o, "ply", 0, MAX_TOTAL, m.gamesPlayed, error) || !readInteger(o, "tme", 0, MAX_TOTAL, m.playSeconds, error) ||
        !readString(o, "os", 32, m.os, error) || !readString(o, "aid", 200, m.appId, error) || !readString(o, "hsh", 64, m.hash, error)) {
        return Decoded<AccountMessage>::fail(error);
    }
    return {AccountMessage{std::move(m)}, {}};
}

}  // namespace

Decoded<json> decodePackedObject(std::string_view data) {
    if (data.empty()) return Decoded<json>::fail("no data");
    // Checked before unpacking, so oversized input costs no decryption or parsing.
    if (data.size() > MAX_DATA_LENGTH) return Decoded<json>::fail("data too long");
    auto text = online::tryDecryptSimple(data);
    if (!text) return Decoded<json>::fail("data is not packed UTF-8 text");
    // With exceptions switched off, bad JSON yields a discarded value that the next line turns
    // into an ordinary failure.
    auto parsed = json::parse(*text, nullptr, false);
    if (parsed.is_discarded()) return Decoded<json>::fail("data is not JSON");
    if (!parsed.is_object()) return Decoded<json>::fail("data is not a JSON object");
    return {std::move(parsed), {}};
}

// The \"op\" member picks the decoder, and both kinds of message come back in the same
// AccountMessage type.
Decoded<AccountMessage> decodeAccountMessage(std::string_view data) {
    auto object = decodePackedObject(data);
    if (!object) return Decoded<AccountMessage>::fail(object.error);
    const json& o = *object.value;
    auto op = o.find("op");
    if (op == o.end() || !op->is_string()) return Decoded<AccountMessage>::fail("\"op\" missing");
    if (*op == "signup") return decodeSignup(o);
    if (*op == "logupd") return decodeLogupd(o);
    return Decoded<AccountMessage>::fail("unknown op");
}

Decoded<RankingQueryMessage> decodeRankingQuery(std::string_view data) {
    using D = Decoded<RankingQueryMessage>;
    auto object = decodePackedObject(data);
    if (!object) return D::fail(object.error);
    const json& o = *object.value;
    RankingQueryMessage m;
    std::string error, lbt, os, period;
    std::int64_t limit = 0;
    if (!readString(o, "aid", 200, m.appId, error) || !readString(o, "lbt", 16, lbt, error) ||
        !readInteger(o, "lmt", 0, 1000000, limit, error) || !readString(o, "os", 16, os, error) ||
        !readString(o, "for", 16, period, error) || !readInteger(o, "ref", -MAX_TOTAL, MAX_TOTAL, m.ref, error)) {
        return D::fail(error);
    }
    auto ranking = rankingFromWord(lbt);
    auto osFilter = osFilterFromWord(os);
    auto periodFilter = periodFromWord(period);
    // The words are matched exactly, so "Scores" with a capital is unknown and fails the query
    // rather than falling back to a default.
    if (!ranking) return D::fail("unknown \"lbt\"");
    if (!osFilter) return D::fail("unknown \"os\"");
    if (!periodFilter) return D::fail("unknown \"for\"");
    m.ranking = *ranking;
    m.os = *osFilter;
    m.period = *periodFilter;
    // The minimum is taken in 64 bits, before narrowing to int.
    m.limit = static_cast<int>(std::min<std::int64_t>(limit, MAX_RANKING_ROWS));
    // Asked for by newer games only: an older game's reply stays as it always was.
    if (auto prv = o.find("prv"); prv != o.end()) m.markProven = prv->is_string() && *prv == "1";
    return {std::move(m), {}};
}

Decoded<ReplayUploadMessage> decodeReplayUpload(std::string_view data) {
    using D = Decoded<ReplayUploadMessage>;
    auto object = decodePackedObject(data);
    if (!object) return D::fail(object.error);
    const json& o = *object.value;
    auto op = o.find("op");
    // The order matters: the end test must come before `op` is dereferenced.
    if (op == o.end() || !op->is_string() || *op != "replay") return D::fail("\"op\" is not \"replay\"");
    ReplayUploadMessage m;
    std::string error;
    if (!readString(o, "uid", 256, m.login, error) || !readString(o, "pwd", 64, m.passwordDigest, error) ||
        !readInteger(o, "scr", 1, MAX_TOTAL, m.score, error) || !readString(o, "aid", 200, m.appId, error)) {
        return D::fail(error);
    }
    return {std::move(m), {}};
}

Decoded<ReplayQueryMessage> decodeReplayQuery(std::string_view data) {
    using D = Decoded<ReplayQueryMessage>;
    auto object = decodePackedObject(data);
    if (!object) return D::fail(object.error);
    ReplayQueryMessage m;
    std::string error;
    // No \"op\" is asked for, and the login is checked for length alone; ReplayService::download()
    // applies isAcceptableLogin() before it looks anything up.
    if (!readString(*object.value, "aid", 200, m.appId, error) || !readString(*object.value, "uid", 256, m.login, error)) {
        return D::fail(error);
    }
    return {std::move(m), {}};
}

bool isAcceptableLogin(std::string_view login) { return online::isUsableLogin(login); }

bool isAcceptableNewLogin(std::string_view login) { return online::isAcceptableNewUserName(login); }

// Store lookups by login go through this key, so a caller holding a login as typed must convert it
// first.
std::string loginKey(std::string_view login) { return online::userNameKey(login); }

std::string filterPublicName(std::string_view name) { return online::cleanName(name, MAX_PUBLIC_NAME_LENGTH); }

// Reads dotted numbers, "1.2.10" giving {1, 2, 10}. The result has one to eight parts of one to
// nine digits; anything else, such as "v1" or "1.2b", gives nullopt. The longest valid text is 8 *
// 9 digits and 7 dots, 79 characters, so the limit of 80 turns away nothing valid.
std::optional<std::vector<std::uint32_t>> parseVersion(std::string_view text) {
    std::vector<std::uint32_t> parts;
    if (text.empty() || text.size() > 80) return std::nullopt;
    size_t i = 0;
    while (true) {
        size_t digits = 0;
        std::uint32_t value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // Nine digits reach at most 999999999, which fits in 32 bits, so `value` cannot
            // overflow. Leading zeros count as digits too.
            if (++digits > 9) return std::nullopt;
            value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
            ++i;
        }
        // Catches an empty part wherever it stands: ".1", "1..2", and "1." as well, because the
        // loop comes round again after the dot.
        if (digits == 0) return std::nullopt;
        parts.push_back(value);
        if (parts.size() > 8) return std::nullopt;
        if (i == text.size()) break;
        if (text[i] != '.') return std::nullopt;
        ++i;
    }
    return parts;
}

int compareVersions(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Missing parts count as 0, so {1, 2} equals {1, 2, 0}. Parts compare as numbers, which
        // puts 1.10 after 1.9.
        const std::uint32_t x = i < a.size() ? a[i] : 0;
        const std::uint32_t y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace server
