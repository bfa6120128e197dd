// Drags a tall list up and down inside its viewport (the rect of the scroller's own object),
// or pages through it with Page Up and Down, the mouse wheel or a gamepad's right stick,
// and shows only the rows that lie wholly inside it, since the canvas clips nothing itself.
// The list is a rect anchored to the viewport's top edge with its pivot at its bottom, so at
// rest its anchored y is minus its height.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

class ListScroller : public engine::Component {
public:
    engine::GameObject* content = nullptr;

    /// Moves the list by `referencePixels` (positive shows rows further down), kept between
    /// its rest and its last row at the viewport's bottom.
    void scrollBy(float referencePixels);
    /// Rows wholly inside the viewport are shown, the others hidden.
    void showRowsInside();

protected:
    void update() override;

private:
    bool dragging_ = false;
    engine::Vec2 lastWorld_{};
};
