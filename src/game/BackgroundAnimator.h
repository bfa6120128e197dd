// The game's background: one picture behind the wheel, driven by short "word=value"
// commands that load it, drift, spin or shrink it, tint it, colour the camera's clear colour
// and set its scale. It also fits the picture to the screen and remembers the picture and
// tint in Settings.
//
// Command words: image (a background name, or offanims / move / rotate / scale), rgbacolor,
// cambgcolor, setscale, color (random, red, violet, blue, dark, reset, light, anim, or a
// colour text), setbgsound (accepted, does nothing). Anything else only hides the picture.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rendering.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class Text;
}

class BackgroundAnimator : public engine::Component {
public:
    static constexpr const char* TWEEN_MOVE = "tweenBGMove";
    static constexpr const char* TWEEN_ROTATE = "tweenBGRotate";
    static constexpr const char* TWEEN_LOLLIPOP_MOVE = "lollipopInitialMoveTween";
    /// Actions of a command that wait this long (game time) before they run.
    static constexpr float COMMAND_DELAY = 0.1f;
    /// The picture is this much larger than the screen, so the drift never shows an edge.
    static constexpr float SCREEN_MARGIN = 1.17f;
    static constexpr int GEOMETRIC_BACKGROUNDS = 18;

    // ---- Fields, in declaration order (the scene may override them) ----
    bool useScaleAnimation = true;
    int scaleAnimationDuration = 5;      // seconds
    int scaleAnimationDelayBetween = 0;  // seconds
    bool useColorAnimation = true;
    int colorAnimationDuration = 3;      // seconds
    int colorAnimationDelayBetween = 5;  // seconds
    bool useRotateAnimation = true;
    float rotateAnimationSpeed = 3.0f;  // seconds per turn
    bool useMoveAnimation = true;
    float moveAnimationDuration = 6.0f;      // seconds per lap
    float moveAnimationDelayBetween = 0.5f;  // seconds
    engine::Camera* mainCamera = nullptr;
    engine::Vec3 wheelCenter{0, 0, 0};  // world; the Lollipop picture turns around it
    std::string currentBGGFilename;
    engine::Transform* myBGTransform = nullptr;

    /// Runs one command.
    void setBackground(const std::string& command);
    /// Fits the picture to the screen; `reloadBg` loads Settings::backgroundUsed afresh.
    void RescaleBGForResolution(bool reloadBg, const std::string& whattoopen);

    void loadBGIfNotLoaded(const std::string& bgFN);
    void setBackgroundPivotToWheelCenter();
    void turnOffAllBGAnimations();
    /// "all" stops everything on the transform; a tween id stops that tween and the
    /// Lollipop move. Either way the animated values go back where they started.
    void stopTweensByType(const std::string& TweenType);
    engine::Routine waitAndStartAnimation(float waitFor, std::string animType);
    void doMoveAnimation(float duration, float delayed);
    void doRotateAnimation(float rotationSpeed);
    void doScaleAnimation(float duration, float delayed);
    void doColorAnimation(engine::Color targetColor, float duration, float delayed);
    void doNewMoveAnimation();
    void doNewRotateAnimation();
    void doNewScaleAnimation();
    void doNewColorAnimation();
    void setTextColor(const std::string& bgType);
    void changeColor(const std::string& bgType, engine::GameObject& texts);

    /// The eight points of the drift, a closed curve close to a circle of radius 0.5 around
    /// (0, 3, 0), in the coordinates of the background's parent.
    static const std::vector<engine::Vec3>& driftPath();

    engine::SpriteRenderer* renderer() const { return renderer_; }
    /// The colour the colour cycle has reached (the picture's own colour when it never ran).
    engine::Color materialColor() const { return materialColor_; }

protected:
    void awake() override;
    void start() override;

private:
    void hideImage();
    void setTint(engine::Color c);
    /// The tint a "color" value names; false for a text that is no colour.
    bool tintForColorValue(const std::string& value, engine::Color& out);
    void toggleColorAnimation();

    engine::SpriteRenderer* renderer_ = nullptr;
    engine::Color materialColor_ = engine::Color::white();
};
