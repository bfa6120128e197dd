/*
 * Packs text by Base64-encoding it and reversing the characters, and unpacks it by undoing the two
 * steps in the opposite order. Unpacking is strict: tryDecryptSimple checks length, alphabet and
 * padding before decoding and then runs isValidUtf8, so a caller gets well-formed UTF-8 or
 * nothing. ReverseText takes no part in this; the packed form is plain ASCII and can be reversed
 * byte by byte.
 */
#include "protocol/MessagePacking.h"

#include "protocol/crypto/Primitives.h"

#include <algorithm>

namespace online {
namespace {

bool isBase64Char(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'; }

// Length of the UTF-8 sequence that starts with `lead`, 0 for a byte that cannot start one.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const size_t n = sequenceLength(lead);
        // Checking the length first keeps the reads of bytes[i + k] inside the view when a
        // sequence is cut off at the end.
        if (n == 0 || i + n > bytes.size()) return false;
        for (size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        if (n >= 3) {
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            if (lead == 0xE0 && second < 0xA0) return false;  // overlong
            if (lead == 0xED && second > 0x9F) return false;  // surrogate
            if (lead == 0xF0 && second < 0x90) return false;  // overlong
            if (lead == 0xF4 && second > 0x8F) return false;  // above U+10FFFF
        }
        i += n;
    }
    return true;
}

std::string ReverseText(std::string_view input) {
    // Keep multi-byte characters whole so reversing non-ASCII text stays valid UTF-8.
    std::string out;
    out.reserve(input.size());
    size_t end = input.size();
    while (end > 0) {
        size_t start = end - 1;
        // Steps back over continuation bytes to the lead byte; the limit keeps a run of stray ones
        // from being taken as one piece longer than 4 bytes.
        while (start > 0 && (static_cast<unsigned char>(input[start]) & 0xC0) == 0x80 && end - start < 4) {
            --start;
        }
        out.append(input.substr(start, end - start));
        end = start;
    }
    return out;
}

std::string CryptSimple(std::string_view text) {
    std::string encoded = primitives::base64Encode(text);
    std::reverse(encoded.begin(), encoded.end());
    return encoded;
}

std::optional<std::string> tryDecryptSimple(std::string_view text) {
    std::string base64(text.rbegin(), text.rend());
    if (base64.size() % 4 != 0) return std::nullopt;
    // Base64 decoders skip blanks and tolerate stray padding; the wire form is strict, so check first.
    size_t padding = 0;
    // At most two '=' count as padding, so a third one, or one in the middle, meets the alphabet
    // check below and is refused. "QQ==" has padding 2 and only "QQ" is checked.
    while (padding < 2 && padding < base64.size() && base64[base64.size() - 1 - padding] == '=') {
        ++padding;
    }
    for (size_t i = 0; i + padding < base64.size(); ++i) {
        if (!isBase64Char(base64[i])) return std::nullopt;
    }
    auto decoded = primitives::base64Decode(base64);
    if (!decoded || !isValidUtf8(*decoded)) return std::nullopt;
    return decoded;
}

std::string DecryptSimple(std::string_view text) { return tryDecryptSimple(text).value_or(""); }

}  // namespace online
