// Where the HUD's moving messages rest and where they go, world heights. The scene puts
// them there; the game's slides start and end there. All of them stay below the wheel's
// centre, out of the ball's way.
#pragma once

namespace HudPlaces {
constexpr float MESSAGE_REST_Y = 1.6f;      ///< the big level-up / speed-up message, on the wheel's lower half
constexpr float MESSAGE_EXIT_Y = -6.6f;     ///< it leaves downwards, off the screen
constexpr float INFO_BAR_REST_Y = -4.35f;   ///< the info bar, just above the bottom edge
constexpr float INFO_BAR_PARKED_Y = -6.0f;  ///< below the screen until it slides in

// The rows under the wheel, canvas reference pixels (720x1280, 0 at the camera's centre).
// The wheel at its largest pulse ends at -185; the info bar at rest starts at -540. Between
// them, top to bottom: the story's stars, its bar and figure, then the continue prompt.
constexpr float STARS_Y = -237;          ///< the story's stars (64 tall); free play's level there too
constexpr float PROGRESS_BAR_Y = -291;   ///< the story's progress slider (24 tall)
constexpr float PROGRESS_TEXT_Y = -329;  ///< its figure ("24%"), 44 tall
constexpr float PROMPT_Y = -435;         ///< the continue prompt's strip (140 tall), clear of the figure and of the bar's overshoot
constexpr float PROMPT_WIDTH = 440;      ///< narrow enough to leave the free-play buttons their columns

// Free play's own buttons stand in the bottom corners, below the big message's largest punch
// and beside the wheel at every scale it takes; captions under the icons.
inline constexpr const char* SIDE_BADGE_SPRITE = "Sprites/hud_badge";
constexpr float SIDE_BUTTON_X = 298;    ///< from the middle, both sides
constexpr float SIDE_BUTTON_SIZE = 80;  ///< the icon
constexpr float SIDE_BUTTON_LABEL_WIDTH = 120;
constexpr float SIDE_BUTTON_TOP_Y = -237;  ///< the first icon's centre in each corner
constexpr float SIDE_BUTTON_STEP = 140;    ///< down to the next one (icon and two caption lines)
}  // namespace HudPlaces
