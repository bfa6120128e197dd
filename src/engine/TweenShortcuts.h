// Tween shortcuts for renderers, UI graphics, fade groups, rect transforms and audio volume.
#pragma once
#include "engine/Audio.h"
#include "engine/Rendering.h"
#include "engine/Tweens.h"
#include "engine/UI.h"

namespace engine {

TweenPtr fade(Tweens& tw, SpriteRenderer& r, float alpha, float duration);
// Image and Text derive from Graphic, so both resolve to this overload.
TweenPtr fade(Tweens& tw, Graphic& g, float alpha, float duration);
// A group's alpha multiplies into the alpha of the graphics on its object and below it
// (Graphic::effectiveAlpha), so one tween can fade a whole panel and leave the graphics' own
// colours as they are.
TweenPtr fade(Tweens& tw, CanvasGroup& g, float alpha, float duration);
TweenPtr colorTo(Tweens& tw, SpriteRenderer& r, Color c, float duration);
TweenPtr colorTo(Tweens& tw, Graphic& g, Color c, float duration);
TweenPtr colorTo(Tweens& tw, Camera& cam, Color c, float duration);
TweenPtr volumeTo(Tweens& tw, AudioSource& s, float volume, float duration);
// The end is an anchored position, not a local one.
TweenPtr anchorPos(Tweens& tw, RectTransform& r, Vec2 end, float duration);
TweenPtr anchorPosX(Tweens& tw, RectTransform& r, float end, float duration);
TweenPtr anchorPosY(Tweens& tw, RectTransform& r, float end, float duration);

}  // namespace engine
