// The one rule for user names and public names, shared by the game and the game server:
// letters, combining marks and digits of any script plus " ", "_" and ".", in NFC, counted
// in characters. Two user names are the same name when their NFKC case-folded forms agree.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace online {

inline constexpr std::size_t MAX_NAME_CHARACTERS = 32;

/// Characters (code points) of UTF-8 text; a byte that starts no valid sequence counts as one.
std::size_t characterCount(std::string_view utf8);
/// The text in NFC with everything else than the allowed characters removed, cut to
/// `maxCharacters`. Bytes that are not UTF-8 are dropped.
std::string cleanName(std::string_view text, std::size_t maxCharacters = MAX_NAME_CHARACTERS);
/// A user name a new account may take: already clean, at least one letter or digit, no blank
/// at either end.
bool isAcceptableNewUserName(std::string_view name);
/// A user name worth looking up at login: valid UTF-8 of 1 to 32 characters, no control
/// characters, no blank at either end. Wider than the new-name rule, so names stored under
/// older rules still log in.
bool isUsableLogin(std::string_view login);
/// The form two user names are compared in: "Ann", "ANN" and the full-width "Ａnn" share one.
std::string userNameKey(std::string_view name);
bool sameUserName(std::string_view a, std::string_view b);

}  // namespace online
