/*
 * Drives the background picture by text commands of the form word=value. setBackground splits the
 * command and either changes tint, scale or camera colour at once, or starts a coroutine that
 * waits COMMAND_DELAY and then starts a tween or loads a picture. The chosen name passes through
 * Settings::backgroundUsed, which the loading step reads back, so it must be set first. Tweens are
 * found again by id or by target, which is how a running one is not doubled and can be stopped.
 * Stopping tweens hides the picture, so whatever should be seen afterwards has to set the alpha
 * again.
 */
#include "game/BackgroundAnimator.h"

#include "engine/CharConv.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TweenShortcuts.h"
#include "engine/UI.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "themes/Constants.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

namespace {
std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return s;
}

void logIgnored(const std::string& command, const char* why) {
    VantroUtils::MyLogger("Background: ignored \"" + command + "\" (" + why + ")");
}

// The file name part of a resource path ("Backgrounds/Lollipop" -> "Lollipop").
std::string assetName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Appends to out without clearing it, each parent before its children, down the whole subtree.
void collectTexts(engine::Transform& t, std::vector<engine::Text*>& out) {
    if (auto* text = t.gameObject().getComponent<engine::Text>()) out.push_back(text);
    for (engine::Transform* child : t.children()) collectTexts(*child, out);
}
}  // namespace

void BackgroundAnimator::awake() {
    myBGTransform = &transform();
    // May be null when the object has no SpriteRenderer; the methods that use it check first.
    renderer_ = gameObject().getComponent<engine::SpriteRenderer>();
}

void BackgroundAnimator::start() { hideImage(); }

void BackgroundAnimator::hideImage() {
    // Only the alpha changes, so the sprite and its tint survive until a fade or a new tint shows
    // them again.
    if (renderer_) renderer_->color.a = 0;
}

void BackgroundAnimator::setTint(engine::Color c) {
    if (renderer_) renderer_->color = c;
}

void BackgroundAnimator::setBackground(const std::string& command) {
    // Hidden before the command is read. An image load fades back in at its end, and a tint brings
    // its own alpha.
    hideImage();
    const size_t eq = command.find('=');
    if (eq == std::string::npos) {
        logIgnored(command, "no '='");
        return;
    }
    const std::string word = command.substr(0, eq);
    const size_t end = command.find('=', eq + 1);
    // The value ends at a second '=' if there is one. For "color=red=1", eq is 5 and end is 9, so
    // three characters from position 6 give "red" and the rest is dropped.
    const std::string value = command.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);

    if (word == "image") {
        if (value == "offanims") {
            turnOffAllBGAnimations();
            stopTweensByType("all");
        } else if (value == "move") {
            // All flags are cleared before one is set, so at most one animation flag is on after
            // an image command. Only the rotation is stopped: a move already running is kept,
            // since doMoveAnimation does not start a second.
            turnOffAllBGAnimations();
            stopTweensByType(TWEEN_ROTATE);
            useMoveAnimation = true;
            startRoutine(waitAndStartAnimation(COMMAND_DELAY, "move"));
        } else if (value == "rotate") {
            turnOffAllBGAnimations();
            stopTweensByType(TWEEN_MOVE);
            useRotateAnimation = true;
            startRoutine(waitAndStartAnimation(COMMAND_DELAY, "rotate"));
        } else if (value == "scale") {
            // No tween is stopped here, so scaling can run together with a move or a rotation.
            turnOffAllBGAnimations();
            useScaleAnimation = true;
            startRoutine(waitAndStartAnimation(COMMAND_DELAY, "scale"));
        } else {
            // Any other value is taken as a picture name and reaches loadBGIfNotLoaded after the
            // delay.
            startRoutine(waitAndStartAnimation(COMMAND_DELAY, value));
        }
    } else if (word == "rgbacolor") {
        if (auto c = VantroUtils::tryStringToColor(value))
            setTint(*c);
        else
            logIgnored(command, "not a colour");
    } else if (word == "cambgcolor") {
        if (auto c = VantroUtils::tryStringToColor(value)) {
            if (mainCamera) mainCamera->backgroundColor = *c;
        } else {
            logIgnored(command, "not a colour");
        }
    } else if (word == "setscale") {
        float n = 0;
        const char* first = value.data();
        const char* last = value.data() + value.size();
        // The number must fill the whole value: "1.5" is accepted, while "1.5x" leaves ptr short
        // of last and is ignored.
        auto [ptr, ec] = engine::fromChars(first, last, n);
        // "nan" and "inf" parse too, and would leave the picture nowhere.
        if (ec != std::errc() || ptr != last || value.empty() || !std::isfinite(n)) {
            logIgnored(command, "not a number");
            return;
        }
        transform().setLocalScale({n, n, n});
    } else if (word == "setbgsound") {
        // Accepted for old command lists; the theme sounds are the controller's.
    } else if (word == "color") {
        engine::Color tint;
        if (value == "anim") {
            toggleColorAnimation();
        } else if (tintForColorValue(value, tint)) {
            setTint(tint);
        } else {
            logIgnored(command, "not a colour");
            return;
        }
        // Reached only by accepted values. Reading the renderer stores the colour really in use,
        // so "random" is saved as the colour that was drawn.
        if (renderer_) Settings::backgroundUsedColor = renderer_->color;
    } else {
        logIgnored(command, "unknown word");
    }
}

// Returns false and leaves out untouched when the value is neither a known word nor a readable
// colour. The words are tried first, the general colour parser last.
bool BackgroundAnimator::tintForColorValue(const std::string& value, engine::Color& out) {
    using engine::Color;
    if (value == "random") {
        auto& rng = engine().random();
        const float r = rng.value(), g = rng.value(), b = rng.value();
        out = Color{r, g, b, 1};
        // The drawn colour is also kept in Settings, as it could not be derived again from the
        // word "random".
        Settings::freePlaySolidColor = out;
        return true;
    }
    if (value == "red")
        out = Color::rgba8(255, 0, 0, 255);
    else if (value == "violet")
        out = Color::rgba8(248, 7, 211, 255);
    else if (value == "blue")
        out = Color::rgba8(0, 0, 255, 255);
    else if (value == "dark")
        out = Color::rgba8(128, 128, 128, 255);
    else if (value == "reset" || value == "light")
        out = Color::rgba8(255, 255, 255, 255);
    else if (auto c = VantroUtils::tryStringToColor(value))
        out = *c;
    else
        return false;
    return true;
}

void BackgroundAnimator::toggleColorAnimation() {
    useColorAnimation = !useColorAnimation;
    if (useColorAnimation) {
        setTint(engine::Color::white());
        doNewColorAnimation();
        return;
    }
    // "all" stops everything that targets the transform, so turning the colour animation off also
    // ends a move, rotation or scaling.
    stopTweensByType("all");
    engine().tweens().killTarget(this, false);  // the colour cycle is on the picture, not the transform
    // Must come last: stopTweensByType has set the alpha to 0, and this puts back the colour the
    // animation had reached.
    setTint(materialColor_);
}

// animType is taken by value because the coroutine outlives the call; a reference to the caller's
// string could dangle after the wait.
engine::Routine BackgroundAnimator::waitAndStartAnimation(float waitFor, std::string animType) {
    co_await engine::waitSeconds(waitFor);
    if (animType == "move")
        doNewMoveAnimation();
    else if (animType == "rotate")
        doNewRotateAnimation();
    else if (animType == "scale")
        doNewScaleAnimation();
    else
        loadBGIfNotLoaded(animType);
}

void BackgroundAnimator::loadBGIfNotLoaded(const std::string& bgFN) {
    std::string name = bgFN;
    // This test guards only the stored settings and the text colours. Asking for the current name
    // again still reloads, rescales and fades in the picture below.
    if (bgFN != currentBGGFilename) {
        if (bgFN == "Geometric") {
            int number = Settings::lastGeometricFileName;
            // A stored number outside the pictures (a corrupt save) starts the row again.
            if (number < 1 || number > GEOMETRIC_BACKGROUNDS) number = 1;
            // "Geometric" stands for a numbered picture: with 0 stored, the number becomes 1 and
            // "Backgrounds/1" is loaded. The current name is then "1", so the next "Geometric"
            // reads the stored number afresh.
            name = std::to_string(number);
            Settings::lastGeometricFileName = number;
        }
        // Must precede RescaleBGForResolution, which builds the path from this setting and not
        // from its argument.
        Settings::backgroundUsed = name;
        setTextColor(name);
    }
    if (lowered(name) != "solid") {
        RescaleBGForResolution(true, lowered(name));
        currentBGGFilename = Settings::backgroundUsed;
    } else {
        // A solid background is the camera's clear colour alone. It counts as loaded, so the
        // picture chosen after it is looked up again instead of taken for the one still shown.
        if (renderer_) renderer_->sprite = nullptr;
        currentBGGFilename = Settings::backgroundUsed;
    }
    // Undoes the hiding done when the command arrived; for a solid background there is no sprite
    // left to draw.
    if (renderer_) engine::fade(engine().tweens(), *renderer_, 1.0f, 0.3f);
    setBackgroundPivotToWheelCenter();
}

// whattoopen serves only to recognise "solid". With reloadBg false a sprite already present is
// kept and only its scale is computed again, which suits a changed screen size.
void BackgroundAnimator::RescaleBGForResolution(bool reloadBg, const std::string& whattoopen) {
    if (lowered(whattoopen) == "solid" || lowered(Settings::backgroundUsed) == "solid" || !renderer_) return;
    if (reloadBg || !renderer_->sprite) {
        const std::string path = "Backgrounds/" + Settings::backgroundUsed;
        renderer_->sprite = engine().resources().loadSprite(path);
        if (!renderer_->sprite) VantroUtils::MyLogger("Background: no picture " + path);
    }
    const engine::Sprite* sprite = renderer_->sprite;
    // Guards the divisions below against a missing or empty picture; the screen check that follows
    // does the same for the height.
    if (!sprite || sprite->worldWidth() <= 0 || sprite->worldHeight() <= 0) return;
    engine::Camera* camera = mainCamera ? mainCamera : engine().mainCamera();
    const engine::Screen& screen = engine().screen();
    if (!camera || screen.width <= 0 || screen.height <= 0) return;
    const float worldHeight = 2 * camera->orthographicSize;
    const float worldWidth = worldHeight / static_cast<float>(screen.height) * static_cast<float>(screen.width);
    // The larger ratio makes the picture cover the view instead of fitting inside it. With
    // orthographicSize 5 and a 1000 x 2000 screen the view is 5 x 10; a 4 x 10 sprite gives
    // max(1.25, 1.0), so it grows to 5 x 12.5 before the margin.
    const float s = std::max(worldWidth / sprite->worldWidth(), worldHeight / sprite->worldHeight()) * SCREEN_MARGIN;
    // The lollipop keeps the scale it has; its name is taken from the loaded sprite's path, in any
    // case.
    if (lowered(assetName(sprite->path)) != "lollipop") transform().setLocalScale({s, s, 1});
}

// Eight points about half a unit around (0, 3), running clockwise from the lower left. The list is
// built once and shared, so callers copy it before changing a point.
const std::vector<engine::Vec3>& BackgroundAnimator::driftPath() {
    static const std::vector<engine::Vec3> points = {
        {-0.35f, 2.65f, 0}, {-0.5f, 3.0f, 0}, {-0.35f, 3.35f, 0}, {0, 3.5f, 0},
        {0.35f, 3.35f, 0},  {0.5f, 3.0f, 0},  {0.35f, 2.65f, 0},  {0, 2.5f, 0},
    };
    return points;
}

void BackgroundAnimator::doMoveAnimation(float duration, float delayed) {
    auto& tw = engine().tweens();
    // The id marks a running move, so a repeated command does not put a second tween on the same
    // position.
    if (tw.exists(TWEEN_MOVE) || !myBGTransform) return;
    // In the parent's frame: the scene places the parent so that (0, 3) is the middle of the view.
    std::vector<engine::Vec3> points = driftPath();
    // Keeps the picture at its present depth, since the shared points all have z 0.
    for (auto& p : points) p.z = myBGTransform->localPosition().z;
    tw.localMovePath(*myBGTransform, std::move(points), duration, true)
        ->setDelay(delayed)
        .setEase(engine::Ease::InOutQuart)
        .setLoops(-1, engine::LoopType::Restart)
        .setId(TWEEN_MOVE);
}

void BackgroundAnimator::doRotateAnimation(float rotationSpeed) {
    auto& tw = engine().tweens();
    if (tw.exists(TWEEN_ROTATE)) return;
    // A full turn ends at the angle it began with, so restarting shows no jump, and linear easing
    // keeps the speed even across the seam.
    tw.rotate(transform(), {0, 0, -360}, rotationSpeed)
        ->setEase(engine::Ease::Linear)
        .setLoops(-1, engine::LoopType::Restart)
        .setId(TWEEN_ROTATE);
}

void BackgroundAnimator::doScaleAnimation(float duration, float delayed) {
    // Carries no id, so only a stop by target, as "all" does, can reach it.
    engine().tweens().scale(transform(), {0.9f, 0.9f, 0}, duration)->setDelay(delayed).setEase(engine::Ease::InOutQuart);
}

void BackgroundAnimator::doColorAnimation(engine::Color targetColor, float duration, float delayed) {
    engine::TweenTarget target;
    // The key is this component, not the transform, so stopping the transform's tweens misses it;
    // toggleColorAnimation kills it by the same key.
    target.key = this;
    // The lambdas capture this, so the tween is tied to the life of the game object.
    target.alive = gameObject().aliveToken();
    target.count = 4;
    target.get = [this] { return engine::TweenValue{materialColor_.r, materialColor_.g, materialColor_.b, materialColor_.a}; };
    target.set = [this](const engine::TweenValue& v) {
        // Keeping the value here lets the next colour change start from where this one got to.
        materialColor_ = {v[0], v[1], v[2], v[3]};
        setTint(materialColor_);
    };
    engine()
        .tweens()
        .to(std::move(target), {targetColor.r, targetColor.g, targetColor.b, targetColor.a}, duration)
        ->setDelay(delayed)
        .setEase(engine::Ease::InSine);
}

void BackgroundAnimator::doNewMoveAnimation() { doMoveAnimation(moveAnimationDuration, moveAnimationDelayBetween); }
void BackgroundAnimator::doNewRotateAnimation() { doRotateAnimation(rotateAnimationSpeed); }
void BackgroundAnimator::doNewScaleAnimation() {
    doScaleAnimation(static_cast<float>(scaleAnimationDuration), static_cast<float>(scaleAnimationDelayBetween));
}

void BackgroundAnimator::doNewColorAnimation() {
    auto& rng = engine().random();
    const float r = rng.value(), g = rng.value(), b = rng.value();
    // Alpha 1 as the target makes the picture end opaque whatever alpha it started from.
    doColorAnimation({r, g, b, 1}, static_cast<float>(colorAnimationDuration), static_cast<float>(colorAnimationDelayBetween));
}

void BackgroundAnimator::setBackgroundPivotToWheelCenter() {
    // Only the lollipop is moved, to put it on the wheel's centre; other pictures stay where they
    // are.
    if (Settings::backgroundUsed != "Lollipop") return;
    // Kept alive when done, so that a later stop can still rewind it.
    engine().tweens().move(transform(), wheelCenter, 1.0f)->setId(TWEEN_LOLLIPOP_MOVE).setAutoKill(false);
}

// Clears the flags only. Tweens already running go on until stopTweensByType ends them.
void BackgroundAnimator::turnOffAllBGAnimations() {
    useScaleAnimation = false;
    useColorAnimation = false;
    useRotateAnimation = false;
    useMoveAnimation = false;
}

void BackgroundAnimator::stopTweensByType(const std::string& TweenType) {
    hideImage();
    auto& tw = engine().tweens();
    if (TweenType != "all") {
        // The lollipop's move is undone along with any single type, so the next picture does not
        // inherit its position.
        tw.rewind(TWEEN_LOLLIPOP_MOVE, false);
        tw.kill(TWEEN_LOLLIPOP_MOVE, false);
        // Rewinding comes before killing, because a killed tween can no longer return the
        // transform to its starting state.
        tw.rewind(TweenType);
        tw.kill(TweenType, false);
        return;
    }
    // Going by target also catches tweens without an id, such as the scaling.
    tw.rewindTarget(&transform());
    tw.killTarget(&transform(), false);
}

void BackgroundAnimator::setTextColor(const std::string& bgType) {
    // Either text group may be absent from the scene, and then it is skipped.
    if (engine::GameObject* hud = scene().findWithTag("GUI HUD Wheel")) changeColor(bgType, *hud);
    if (engine::GameObject* cont = scene().findWithTag("GUI Continue Text")) {
        std::vector<engine::Text*> texts;
        collectTexts(cont->transform(), texts);
        if (!texts.empty()) changeColor(bgType, *cont);
    }
}

void BackgroundAnimator::changeColor(const std::string& bgType, engine::GameObject& texts) {
    std::vector<engine::Text*> found;
    collectTexts(texts.transform(), found);
    // The match is exact, including case: "cartoon" gets the colour for light backgrounds, any
    // other name the one for dark backgrounds.
    const engine::Color c = bgType == "cartoon" ? Constants::colorForLightBG : Constants::colorForDarkBG;
    for (engine::Text* t : found) t->color = c;
}
