// Where the camera, the wheel and the waiting ball sit, world units. The ball waits at its
// spawn point; the wheel is placed just below it, so a throw lands quickly, and is sized so
// that its largest animation still fits the narrowest window. The HUD keeps out of the
// column the ball falls through, between the ball and the wheel's centre.
#pragma once
#include "engine/Math.h"
#include "game/WheelScales.h"
#include "themes/WheelCatalog.h"

namespace worldlayout {

constexpr engine::Vec3 CAMERA_AT{0, 1.5f, -10};
constexpr float CAMERA_SIZE = 6.4f;  // half the view's height
/// The canvas's reference pixels per world unit (its 1280 rows span the view's height).
constexpr float CANVAS_PER_UNIT = 1280 / (2 * CAMERA_SIZE);
/// Width over height of the narrowest window laid out for (the 540x960 default).
constexpr float NARROWEST_ASPECT = 9.0f / 16.0f;
constexpr float VIEW_HALF_WIDTH = CAMERA_SIZE * NARROWEST_ASPECT;
constexpr float VIEW_BOTTOM = CAMERA_AT.y - CAMERA_SIZE, VIEW_TOP = CAMERA_AT.y + CAMERA_SIZE;
constexpr float EDGE_MARGIN = 0.1f;

constexpr engine::Vec3 BALL_HOME{0, 7, -0.4f};
constexpr float BALL_RADIUS = 0.28f;

/// The wheel's size at scale 1: its picture, at the largest scale it is animated to, spans
/// the view's width less a margin.
constexpr float WHEEL_BASE_SCALE = (VIEW_HALF_WIDTH - EDGE_MARGIN) / (WheelScales::LARGEST * EXTENT_RADIUS);
/// The wheel's centre: close enough under the ball that a throw on the grown wheel lands
/// in well under half a second, low enough that its largest pulse stays clear of the ball.
constexpr engine::Vec3 WHEEL_AT{0, 3.15f, 0};
static_assert(WHEEL_AT.y + WheelScales::LARGEST * EXTENT_RADIUS * WHEEL_BASE_SCALE < BALL_HOME.y - BALL_RADIUS);

/// A world height as a canvas position (the canvas is centred on the camera).
constexpr float canvasY(float worldY) { return (worldY - CAMERA_AT.y) * CANVAS_PER_UNIT; }
/// A world length in canvas reference pixels.
constexpr float canvasLength(float world) { return world * CANVAS_PER_UNIT; }

}  // namespace worldlayout
