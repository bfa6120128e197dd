// Where the HUD's moving messages rest and where they go, world heights. The scene puts
// them there; the game's slides start and end there. All of them sit below the wheel,
// out of the ball's way.
#pragma once

namespace HudPlaces {
constexpr float MESSAGE_REST_Y = -3.25f;   ///< the big level-up / speed-up message
constexpr float MESSAGE_EXIT_Y = -6.6f;    ///< it leaves downwards, off the screen
constexpr float INFO_BAR_REST_Y = -4.25f;  ///< the info bar, just above the bottom edge
constexpr float INFO_BAR_PARKED_Y = -6.0f; ///< below the screen until it slides in
}  // namespace HudPlaces
