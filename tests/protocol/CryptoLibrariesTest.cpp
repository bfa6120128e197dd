// The browser build hashes and packs with libsodium, the desktop and the server with
// OpenSSL: both must give the same bytes for every input, or a browser player's passwords and
// scores would not match what the server computes.
#include "protocol/crypto/OpensslCrypto.h"
#include "protocol/crypto/SodiumCrypto.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> sampleInputs() {
    std::vector<std::string> inputs = {"", "a", "ab", "abc", "abcd", "Zażółć gęślą jaźń", "1205631SALT",
                                       std::string(1, '\0'), std::string("\xff\x00\x80", 3)};
    // Every length around the 64-byte SHA-256 block and the 3-byte Base64 group.
    std::mt19937 random(7);
    for (size_t length = 1; length <= 200; ++length) {
        std::string s(length, '\0');
        for (char& c : s) c = static_cast<char>(random() & 0xff);
        inputs.push_back(s);
    }
    inputs.push_back(std::string(100000, 'x'));
    return inputs;
}

TEST(CryptoLibraries, Sha256IsTheSameForEveryInput) {
    for (const std::string& input : sampleInputs())
        EXPECT_EQ(online::openssl::sha256(input), online::sodium::sha256(input)) << "length " << input.size();
}

TEST(CryptoLibraries, Base64EncodingIsTheSameForEveryInput) {
    for (const std::string& input : sampleInputs()) {
        const std::string encoded = online::openssl::base64Encode(input);
        EXPECT_EQ(encoded, online::sodium::base64Encode(input)) << "length " << input.size();
        EXPECT_EQ(online::openssl::base64Decode(encoded), input);
        EXPECT_EQ(online::sodium::base64Decode(encoded), input);
    }
}

TEST(CryptoLibraries, DecodingAgreesOnOddForms) {
    // Set bits after the last whole byte, padding only, and a bad length: what OpenSSL reads
    // (or refuses), libsodium must read (or refuse) the same way.
    for (const char* text : {"", "QQ==", "QR==", "QUI=", "QUJ=", "QUJD", "QQ=", "QUJDRA==", "QUJDRB=="}) {
        EXPECT_EQ(online::openssl::base64Decode(text), online::sodium::base64Decode(text)) << '"' << text << '"';
    }
}

}  // namespace
