/*
 * Implements SHA-256 and standard Base64 on OpenSSL's EVP one-shot calls. The functions share no
 * state: each sizes its own buffer, lets OpenSSL fill it and returns it by value. A failed digest
 * throws, while text that does not decode gives nullopt.
 */
#include "protocol/crypto/OpensslCrypto.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace online::openssl {

std::array<std::uint8_t, 32> sha256(std::string_view bytes) {
    std::array<std::uint8_t, 32> out{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), out.data(), &length, EVP_sha256(), nullptr) != 1 ||
        length != out.size()) {
        throw std::runtime_error("SHA-256 failed");
    }
    return out;
}

std::string base64Encode(std::string_view bytes) {
    // Four characters for each started group of three bytes: 1 byte gives 4, 3 give 4, 4 give 8.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator.
    std::string encoded(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    encoded.resize(static_cast<size_t>(n));
    return encoded;
}

std::optional<std::string> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    std::string decoded(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(decoded.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    // EVP_DecodeBlock counts the padding as zero bytes.
    if (n < 0 || static_cast<size_t>(n) < padding) return std::nullopt;
    // "TQ==" decodes to n = 3 with padding 2, so one byte, "M", remains.
    decoded.resize(static_cast<size_t>(n) - padding);
    return decoded;
}

}  // namespace online::openssl
