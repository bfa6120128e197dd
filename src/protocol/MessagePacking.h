// The packing of server messages: UTF-8, standard Base64, characters reversed. A reversible
// text encoding that keeps the message readable only to our own code; HTTPS does the hiding.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace online {

/// The characters of `input` in reverse order (whole UTF-8 characters, not bytes).
std::string ReverseText(std::string_view input);
/// Standard Base64 of any bytes, and back (nullopt for anything but strict Base64).
std::string base64Encode(std::string_view bytes);
std::optional<std::string> base64Decode(std::string_view base64);
/// The packed form of `text` (which is UTF-8).
std::string CryptSimple(std::string_view text);
/// The unpacked form of `text`, or nullopt when it is not reversed Base64 of UTF-8 text.
std::optional<std::string> tryDecryptSimple(std::string_view text);
/// tryDecryptSimple with "" for text that does not unpack (callers treat "" as no reply).
std::string DecryptSimple(std::string_view text);

/// True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
bool isValidUtf8(std::string_view bytes);

}  // namespace online
