// The 24-character digests the game server checks: passwords and the integrity hash of the
// reported totals. SHA-256 (crypto/Primitives.h), truncated to its first 12 bytes in lowercase hex.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace online {

/// A reusable SHA-256 hash object.
class Sha256 {
public:
    Sha256() = default;
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    /// The 32-byte hash of `bytes`; the object can be used again right after.
    std::array<std::uint8_t, 32> hash(std::string_view bytes);
};

struct Crypt {
    /// Digest of `input` (UTF-8) computed with the given hash object.
    static std::string GetSha256Hash(Sha256& sha256Hash, std::string_view input);
    /// GetSha256Hash with a fresh hash object.
    static std::string Sha256Hasher(std::string_view toHashing);
};

/// The form the online screens call (VantroUtils forwards here).
std::string GetSha256HashOnly(std::string_view toHashing);

/// The text whose digest is "hsh": high score, gems and games played in decimal, then the salt.
std::string integrityText(long long highscore, long long gems, long long gamesPlayed, std::string_view salt);
/// "hsh" of the given totals.
std::string integrityHash(long long highscore, long long gems, long long gamesPlayed, std::string_view salt);

/// True when `text` has the digest form: 24 lowercase hexadecimal characters.
bool isDigest(std::string_view text);

}  // namespace online
