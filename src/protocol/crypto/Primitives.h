// The two primitives the digests and the message packing stand on. Each build binds them to
// one library (UseOpenssl.cpp natively, UseSodium.cpp in the browser, where OpenSSL would be
// a quarter of the download); tests hold the two libraries to the same bytes.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace online::primitives {

std::array<std::uint8_t, 32> sha256(std::string_view bytes);
/// Standard Base64 with padding.
std::string base64Encode(std::string_view bytes);
/// Decodes standard, padded Base64 whose characters were checked to be the alphabet with at
/// most two '=' at the end. Bits past the last whole byte are ignored. nullopt if it does not decode.
std::optional<std::string> base64Decode(std::string_view text);

}  // namespace online::primitives
