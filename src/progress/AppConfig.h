// The build-time configuration of the game (cmake -DVANTRO_STORE_PAGE=... and friends).
#pragma once
#include "progress/BuildSalt.h"

namespace AppConfig {

inline constexpr const char* APP_ID = VANTRO_APP_ID;
inline constexpr const char* APP_VERSION = VANTRO_APP_VERSION;
/// The game server when --server is not given; "" runs the game without one.
inline constexpr const char* SERVER_HOST = VANTRO_SERVER_HOST;
/// The game's store page; "" lets the game server's home page stand in for it (a desktop
/// game has no platform store).
inline constexpr const char* STORE_PAGE = VANTRO_STORE_PAGE;
inline constexpr const char* FEEDBACK_EMAIL = VANTRO_FEEDBACK_EMAIL;
/// The game's identifier at its rewarded-video service.
inline constexpr const char* VIDEO_GAME_ID = VANTRO_VIDEO_GAME_ID;
/// The integrity salt shared with the game server (-DVANTRO_HASH_SALT_FILE=...); --salt-file
/// replaces it. Empty: the game shows the leaderboards but sends no totals.
inline constexpr const char* HASH_SALT = VANTRO_HASH_SALT;

}  // namespace AppConfig
