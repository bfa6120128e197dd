// SHA-256 and Base64 from libsodium: small enough for the browser build.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace online::sodium {

std::array<std::uint8_t, 32> sha256(std::string_view bytes);
std::string base64Encode(std::string_view bytes);
/// As primitives::base64Decode.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace online::sodium
