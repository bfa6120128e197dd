/*
 * Holds two text transforms to known answers: a digest that is the first twelve bytes of SHA-256
 * in lowercase hex, and a packing that is UTF-8 text in Base64 read backwards. The digest side is
 * compared with OpenSSL called directly, so the expected value does not come from the code under
 * test. The packing side uses fixed strings, round trips and a table of refused inputs.
 */
#include "protocol/Crypt.h"
#include "protocol/MessagePacking.h"

#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace online;

// Each byte becomes two digits, high half first, so 0xe3 gives "e3" and 12 bytes give the 24
// digits of a digest. `bytes` must not exceed SHA256_DIGEST_LENGTH, the size of the buffer read
// here.
std::string hexPrefixOfSha256(const std::string& input, size_t bytes) {
    unsigned char full[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(input.data()), input.size(), full);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes; ++i) {
        out += hex[full[i] >> 4];
        out += hex[full[i] & 15];
    }
    return out;
}

TEST(Digest, EmptyTextIsTheStartOfTheEmptySha256) { EXPECT_EQ(Crypt::Sha256Hasher(""), "e3b0c44298fc1c149afbf4c8"); }

TEST(Digest, IsTheFirstTwelveBytesInLowercaseHex) {
    for (const std::string& input : std::vector<std::string>{"abc", "secret1", "Zażółć gęślą jaźń", std::string(1000, 'x')}) {
        const std::string d = GetSha256HashOnly(input);
        EXPECT_EQ(d.size(), 24u);
        EXPECT_TRUE(isDigest(d)) << d;
        EXPECT_EQ(d, hexPrefixOfSha256(input, 12));
    }
}

TEST(Digest, AReusedHashObjectGivesTheSameDigests) {
    Sha256 sha;
    const std::string first = Crypt::GetSha256Hash(sha, "one");
    // A different text is hashed between the two equal calls, so anything left in `sha` by an
    // earlier digest would change the later one.
    Crypt::GetSha256Hash(sha, "something else");
    EXPECT_EQ(Crypt::GetSha256Hash(sha, "one"), first);
    EXPECT_EQ(first, Crypt::Sha256Hasher("one"));
}

TEST(Digest, IntegrityHashJoinsTheTotalsAndTheSaltWithoutSeparators) {
    EXPECT_EQ(integrityText(120, 56, 31, "SALT"), "1205631SALT");
    EXPECT_EQ(integrityHash(120, 56, 31, "SALT"), Crypt::Sha256Hasher("1205631SALT"));
    EXPECT_NE(integrityHash(120, 56, 31, "SALT"), integrityHash(12, 056, 31, "SALT"));
}

TEST(Digest, DigestFormIsExactlyTwentyFourLowercaseHexDigits) {
    EXPECT_TRUE(isDigest("0123456789abcdef01234567"));
    EXPECT_FALSE(isDigest("0123456789ABCDEF01234567"));
    EXPECT_FALSE(isDigest("0123456789abcdef0123456"));
    EXPECT_FALSE(isDigest("0123456789abcdef0123456g"));
}

TEST(Packing, AbcPacksToItsBase64ReadBackwards) {
    // Base64 of "abc" is "YWJj", which read from the end is "jJWY".
    EXPECT_EQ(CryptSimple("abc"), "jJWY");
    EXPECT_EQ(DecryptSimple("jJWY"), "abc");
}

TEST(Packing, PaddingEndsUpInFront) {
    EXPECT_EQ(CryptSimple("a"), "==QY");
    EXPECT_EQ(CryptSimple("ab"), "=IWY");
    EXPECT_EQ(CryptSimple(""), "");
}

TEST(Packing, RoundTripsAnyText) {
    for (const std::string& text : std::vector<std::string>{"", "a", "{\"op\":\"logupd\"}", "Zażółć gęślą jaźń", "日本語のテキスト",
                                                            "emoji 🎡", std::string("nul\0inside", 10), std::string(5000, 'q')}) {
        // The text with a NUL inside is built with its length of 10, because a plain literal would
        // stop at the NUL and never test what follows it.
        EXPECT_EQ(DecryptSimple(CryptSimple(text)), text);
    }
}

TEST(Packing, TextThatIsNotReversedBase64DoesNotUnpack) {
    struct Case {
        const char* what;
        std::string text;
    };
    // The last three rows fail on their decoded bytes, which are not valid UTF-8: c0 af spells "/"
    // in two bytes instead of one, and ed a0 80 stands for the surrogate U+D800.
    const Case cases[] = {
        {"length not a multiple of four", "jJW"},
        {"character outside the alphabet", "jJ*Y"},
        {"padding in the middle", "jJ=Y===="},
        {"base64 the right way round", "YWJj=="},
        {"blank inside", "jJ WY"},
        {"not UTF-8 once decoded", CryptSimple(std::string("\xff\xfe", 2))},
        {"overlong UTF-8", CryptSimple(std::string("\xc0\xaf", 2))},
        {"UTF-16 surrogate in UTF-8", CryptSimple(std::string("\xed\xa0\x80", 3))},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(tryDecryptSimple(c.text).has_value()) << c.what;
        // DecryptSimple gives "" both for a refusal and for packed empty text; tryDecryptSimple is
        // the call that tells the two apart.
        EXPECT_EQ(DecryptSimple(c.text), "") << c.what;
    }
}

TEST(Packing, ReverseTextKeepsCharactersWhole) {
    EXPECT_EQ(ReverseText("abc"), "cba");
    EXPECT_EQ(ReverseText(""), "");
    // Reversing bytes would break this: "ą" is c4 85, and 85 c4 is not valid UTF-8.
    EXPECT_EQ(ReverseText("ząb"), "bąz");
    EXPECT_TRUE(isValidUtf8(ReverseText("日本🎡")));
    EXPECT_EQ(ReverseText(ReverseText("Zażółć 🎡")), "Zażółć 🎡");
}

}  // namespace
