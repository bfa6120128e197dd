// The immediate-mode overlay: components that draw labels straight onto the screen after
// the world and the canvases, in screen pixels with the origin at the top left.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // screen pixels, origin top-left
};

/// What an overlay component may draw with.
class GuiPainter {
public:
    virtual ~GuiPainter() = default;
    /// A line of text at the top left of `rect`, `fontSize` pixels high.
    virtual void label(const ScreenRect& rect, const std::string& text, Color color, int fontSize) = 0;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
};

/// A component with an overlay, asked to draw every drawn frame while active and enabled.
class ImmediateGui : public engine::Component {
public:
    virtual void onGUI(GuiPainter& painter) = 0;
};

}  // namespace engine
