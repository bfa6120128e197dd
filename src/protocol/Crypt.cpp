/*
 * Derives short digests by hashing text and keeping part of the result as hex. integrityHash
 * builds its text with integrityText and, like GetSha256HashOnly, goes through Crypt::Sha256Hasher
 * to GetSha256Hash, where the cutting happens. isDigest checks only the shape of a digest, not
 * which text it came from.
 */
#include "protocol/Crypt.h"

#include "protocol/crypto/Primitives.h"

namespace online {

std::array<std::uint8_t, 32> Sha256::hash(std::string_view bytes) { return primitives::sha256(bytes); }

std::string Crypt::GetSha256Hash(Sha256& sha256Hash, std::string_view input) {
    static const char* hex = "0123456789abcdef";
    const auto full = sha256Hash.hash(input);
    std::string digest;
    digest.reserve(24);
    // Each byte gives two characters, high half first: 0x3f becomes "3f". Twelve bytes fill the 24
    // characters isDigest expects, so the two must change together.
    for (int i = 0; i < 12; ++i) {
        digest += hex[full[i] >> 4];
        digest += hex[full[i] & 15];
    }
    return digest;
}

std::string Crypt::Sha256Hasher(std::string_view toHashing) {
    Sha256 sha;
    return GetSha256Hash(sha, toHashing);
}

std::string GetSha256HashOnly(std::string_view toHashing) { return Crypt::Sha256Hasher(toHashing); }

std::string integrityText(long long highscore, long long gems, long long gamesPlayed, std::string_view salt) {
    std::string text = std::to_string(highscore) + std::to_string(gems) + std::to_string(gamesPlayed);
    text.append(salt);
    return text;
}

std::string integrityHash(long long highscore, long long gems, long long gamesPlayed, std::string_view salt) {
    return Crypt::Sha256Hasher(integrityText(highscore, gems, gamesPlayed, salt));
}

bool isDigest(std::string_view text) {
    if (text.size() != 24) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace online
