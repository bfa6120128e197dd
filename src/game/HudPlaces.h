// Where the HUD's moving messages rest and where they go, world heights. The scene puts
// them there; the game's slides start and end there. All of them stay below the wheel's
// centre, out of the ball's way.
#pragma once

namespace HudPlaces {
constexpr float MESSAGE_REST_Y = 1.6f;      ///< the big level-up / speed-up message, on the wheel's lower half
constexpr float MESSAGE_EXIT_Y = -6.6f;     ///< it leaves downwards, off the screen
constexpr float INFO_BAR_REST_Y = -4.35f;   ///< the info bar, just above the bottom edge
constexpr float INFO_BAR_PARKED_Y = -6.0f;  ///< below the screen until it slides in
}  // namespace HudPlaces
