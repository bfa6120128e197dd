// Turns quick horizontal strokes of the pointer into swipe-left and swipe-right events for
// the paged screens. Works only while its controller object is active.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

#include <functional>
#include <vector>

/// An event without arguments; listeners run in the order they were added.
class SwipeEvent {
public:
    void addListener(std::function<void()> f) { listeners_.push_back(std::move(f)); }
    void invoke() const {
        for (const auto& f : listeners_) f();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

class SwipeDetector : public engine::Component {
public:
    engine::GameObject* swipeController = nullptr;
    engine::Vec2 mXAxis{1, 0};
    engine::Vec2 mYAxis{0, 1};
    float mAngleRange = 30.0f;     // degrees either side of the horizontal
    float mMinSwipeDist = 50.0f;   // screen pixels
    float mMinVelocity = 1000.0f;  // screen pixels per second
    engine::Vec2 mStartPosition{};
    float mSwipeStartTime = 0;  // game clock, seconds
    SwipeEvent m_OnSwipeLeft, m_OnSwipeRight;

    void swipedLeft() { m_OnSwipeLeft.invoke(); }
    void swipedRight() { m_OnSwipeRight.invoke(); }
    void OnSwipeLeft() { swipedLeft(); }
    void OnSwipeRight() { swipedRight(); }
    void OnSwipeTop() {}
    void OnSwipeBottom() {}

    /// Which way a finished stroke counts: -1 left, 1 right, 0 none.
    int classify(engine::Vec2 delta, float seconds) const;

protected:
    void update() override;
};
