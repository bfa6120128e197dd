// UI data on a canvas with a 720x1280 reference size: rect transforms with anchored
// positions, images, texts, fade groups. The canvas sits in front of the camera, one reference
// pixel being 1/100 of a world unit at the default camera size, so UI objects also have world
// positions (the dialog "parked at x 6.8" is a world position).
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"

#include <string>

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    /// Anchor inside the parent rect (0..1 on each axis); min == max is a point anchor.
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    /// Size in reference pixels (for stretched anchors: added to the stretched size).
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
    /// The rect's actual size in reference pixels.
    Vec2 size() const;
    /// Centre and size of the rect in world units (rotation ignored).
    void worldRect(Vec2& centre, Vec2& size) const;
    /// Re-applies the anchor after the parent's size changed, keeping the anchored position.
    void relayout();

    Vec2 parentSize() const;

private:
    Vec2 anchorOffset() const;
    Vec2 sizeDelta_{100, 100};
    Vec2 appliedOffset_{};
    bool offsetKnown_ = false;
};

/// Anything drawn on the canvas that the pointer can hit.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    /// An outline this wide (reference pixels, 0: none) round the letters or the picture's
    /// shape, in black or white, whichever stands out more from the graphic's colour, so it
    /// reads on any picture behind it.
    float outlineWidth = 0;
    RectTransform* rect() const;
    /// Alpha after every fade group above it.
    float effectiveAlpha() const;
};

class Image : public Graphic {
public:
    const Sprite* sprite = nullptr;
    bool preserveAspect = false;
    float fillAmount = 1;
};

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    int fontSize = 40;  // reference pixels
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    /// One line, ended with "…" where the rect ends, instead of wrapping (names, places).
    bool oneLine = false;
    /// Drawn smaller, a few steps at most, where one line would not fit its width (captions).
    bool shrinkToFit = false;
};

/// A fade group: alpha for everything below, and whether it takes the pointer.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class Canvas : public Component {
public:
    static constexpr float REFERENCE_WIDTH = 720, REFERENCE_HEIGHT = 1280;
    bool pixelPerfect = false;
    int sortingOrder = 0;
    /// The canvas size in reference pixels: 720x1280 or more, the shape of the screen. A screen
    /// narrower than 9:16 keeps the width and makes the canvas taller, any other the height.
    Vec2 size() const { return size_; }
    /// Fits the canvas in front of the camera for this screen; relayouts when the width changed.
    void fit(Vec3 cameraPosition, float orthographicSize, int screenWidth, int screenHeight);

protected:
    void update() override;

private:
    Vec2 size_{REFERENCE_WIDTH, REFERENCE_HEIGHT};
};

}  // namespace engine
