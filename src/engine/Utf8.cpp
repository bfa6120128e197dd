/*
 * Counts and cuts UTF-8 by looking for bytes that are not continuation bytes (10xxxxxx); the
 * sequences are not validated.
 */
#include "engine/Utf8.h"

#include <algorithm>

namespace engine {
namespace {
bool startsCodePoint(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
}  // namespace

size_t codePoints(std::string_view s) { return static_cast<size_t>(std::count_if(s.begin(), s.end(), startsCodePoint)); }

std::string firstCodePoints(std::string_view s, size_t n) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (startsCodePoint(s[i])) {
            if (seen == n) return std::string(s.substr(0, i));
            ++seen;
        }
    }
    return std::string(s);
}

std::string_view firstBytes(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    // Cutting "abé" (4 bytes) at 3 would split the é, so the end steps back to 2 and gives "ab".
    size_t end = maxBytes;
    while (end > 0 && !startsCodePoint(s[end])) --end;
    return s.substr(0, end);
}

}  // namespace engine
