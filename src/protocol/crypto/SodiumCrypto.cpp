/*
 * Implements SHA-256 and padded Base64 on libsodium, without shared state. Decoding first rewrites
 * the last character before the padding, so libsodium's strict parser takes the same text as
 * OpenSSL's lenient one.
 */
#include "protocol/crypto/SodiumCrypto.h"

#include <sodium/crypto_hash_sha256.h>
#include <sodium/utils.h>

#include <cstring>

namespace online::sodium {

std::array<std::uint8_t, 32> sha256(std::string_view bytes) {
    std::array<std::uint8_t, 32> out{};
    crypto_hash_sha256(out.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return out;
}

std::string base64Encode(std::string_view bytes) {
    // The macro's length counts the closing NUL: one byte needs 5, four characters and the NUL.
    // The resize below cuts it off again.
    const size_t size = sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string encoded(size, '\0');
    sodium_bin2base64(encoded.data(), size, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    encoded.resize(std::strlen(encoded.c_str()));
    return encoded;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    // Must come before the padding loop, which reads the last character without checking the
    // length.
    if (text.empty()) return std::string();
    // libsodium refuses bits set past the last whole byte; OpenSSL, and so the native build,
    // ignores them. Clear them so both read the same text the same way.
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string canonical(text);
    size_t padding = 0;
    while (padding < 2 && canonical[canonical.size() - 1 - padding] == '=') ++padding;
    if (padding > 0 && canonical.size() > padding) {
        char& last = canonical[canonical.size() - 1 - padding];
        const char* at = std::strchr(alphabet, last);
        // strchr also finds the alphabet's own terminator when asked for a NUL character, hence
        // the second test.
        if (!at || !*at) return std::nullopt;
        // Two '=' leave 4 spare bits in the last character, one leaves 2. "TR==": R is 17, 17 &
        // ~15 = 16, which is Q, so "TQ==" is decoded.
        const int unused = padding == 2 ? 0x0F : 0x03;
        last = alphabet[(at - alphabet) & ~unused];
    }
    std::string decoded(text.size() / 4 * 3, '\0');
    size_t length = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(decoded.data()), decoded.size(), canonical.data(),
                          canonical.size(), nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
        return std::nullopt;
    }
    decoded.resize(length);
    return decoded;
}

}  // namespace online::sodium
