// This build's primitives are libsodium's.
#include "protocol/crypto/SodiumCrypto.h"
#include "protocol/crypto/Primitives.h"

namespace online::primitives {

// Plain forwards that bind the shared names to one library. A program may link only one set of
// these definitions; a second would clash at link time.
std::array<std::uint8_t, 32> sha256(std::string_view bytes) { return sodium::sha256(bytes); }
std::string base64Encode(std::string_view bytes) { return sodium::base64Encode(bytes); }
std::optional<std::string> base64Decode(std::string_view text) { return sodium::base64Decode(text); }

}  // namespace online::primitives
