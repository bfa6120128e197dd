/*
 * Stores the place and time of a press, and on release hands the difference to classify, whose
 * sign picks the event to raise.
 */
#include "ui/SwipeDetector.h"

#include "engine/Engine.h"

#include <cmath>

int SwipeDetector::classify(engine::Vec2 d, float seconds) const {
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // The length test also keeps a zero-length stroke from the division below. A stroke of 200
    // pixels in 0.1 s makes 2000 pixels per second and passes; at 20 degrees it gives 1, at 170
    // degrees -1.
    if (seconds <= 0 || !(length / seconds > mMinVelocity) || !(length > mMinSwipeDist)) return 0;
    const float cosine = (d.x * mXAxis.x + d.y * mXAxis.y) / length;
    const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine))) * 57.29578f;
    if (angle < mAngleRange) return 1;
    if (180.0f - angle < mAngleRange) return -1;
    return 0;  // vertical strokes raise nothing
}

void SwipeDetector::update() {
    if (!swipeController || !swipeController->activeInHierarchy()) return;
    auto& e = engine();
    const engine::Input& in = e.input();
    if (in.pointerDown()) {
        mStartPosition = in.pointerPosition();
        mSwipeStartTime = e.time().time();
    }
    if (in.pointerUp()) {
        const engine::Vec2 p = in.pointerPosition();
        const int way = classify({p.x - mStartPosition.x, p.y - mStartPosition.y}, e.time().time() - mSwipeStartTime);
        if (way > 0)
            swipedRight();
        else if (way < 0)
            swipedLeft();
    }
}
