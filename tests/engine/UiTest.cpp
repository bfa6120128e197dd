/*
 * Lays out a canvas in a scene without a window and checks hit testing, clicks, anchoring, scaling
 * to the screen, and text input fields. The fixture builds the canvas and camera and runs one
 * frame, so that tests start from a canvas already fitted to 720 by 1280. After that, pointer
 * input and a new screen size are each followed by a frame before their effect is checked.
 */
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/UI.h"
#include "engine/Widgets.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct UiFixture : ::testing::Test {
    Engine eng{"/nonexistent"};
    Scene& scene = eng.scene();
    GameObject& canvasObj = scene.create("Canvas");
    Canvas& canvas = canvasObj.addComponent<Canvas>();

    UiFixture() {
        auto& cam = scene.create("Main Camera");
        cam.transform().setPosition({0, 1.5f, -10});
        cam.addComponent<Camera>();
        eng.screen() = {720, 1280};
        scene.flushAwake();
        eng.frame(1.0 / 60);
    }

    // Makes a visible box at an offset from its parent's centre. A box made later under the same
    // parent lies on top of the earlier ones, which the hit order relies on.
    GameObject& box(const std::string& name, GameObject& parent, Vec2 at, Vec2 size) {
        auto& o = scene.create(name, &parent);
        auto& r = o.addComponent<RectTransform>();
        r.setSizeDelta(size);
        r.setAnchoredPosition(at);
        o.addComponent<Image>();
        return o;
    }
};
}  // namespace

TEST_F(UiFixture, RaycastFindsTheTopmostFirstAndSkipsBlockedGroups) {
    auto& back = box("backdrop", canvasObj, {0, 0}, {720, 1280});
    auto& btn = box("button", canvasObj, {100, 200}, {200, 100});
    btn.addComponent<Button>();
    std::vector<Graphic*> hits;
    // Screen (460, 440) is canvas (100, 200) from the centre: over the button.
    eng.events().raycastAll({460, 440}, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(&hits[0]->gameObject(), &btn);
    EXPECT_EQ(&hits[1]->gameObject(), &back);

    btn.addComponent<CanvasGroup>().blocksRaycasts = false;
    // The same vector is passed again and must end with one hit, so raycastAll replaces its
    // contents and does not append to them.
    eng.events().raycastAll({460, 440}, hits);
    ASSERT_EQ(hits.size(), 1u);
    back.setActive(false);
    EXPECT_FALSE(eng.events().isPointerOverUI({460, 440}));
}

TEST_F(UiFixture, PointerPressSelectsAndReleaseOverTheSameButtonClicks) {
    auto& btn = box("button", canvasObj, {0, 0}, {200, 100});
    int clicks = 0;
    btn.addComponent<Button>().addListener([&] { ++clicks; });
    // The middle of the 720 by 1280 screen, where the button is centred.
    eng.input().pressPointer({360, 640});
    eng.frame(1.0 / 60);
    EXPECT_EQ(eng.events().currentSelected(), &btn);
    eng.input().releasePointer({360, 640});
    eng.frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);
    // Released somewhere else: no click.
    eng.input().pressPointer({360, 640});
    eng.frame(1.0 / 60);
    // Well outside the button, which covers x 260 to 460 and y 590 to 690 on the screen.
    eng.input().releasePointer({10, 10});
    eng.frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, AnchoredPositionsFollowTheCanvasWidth) {
    auto& o = scene.create("corner", &canvasObj);
    auto& r = o.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {1, 1};  // top right
    r.setSizeDelta({100, 100});
    r.setAnchoredPosition({-50, -50});
    // Half the width less the offset: 360 - 50 = 310. The position is right as soon as it is set,
    // without a frame.
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 310);
    eng.screen() = {960, 1280};
    eng.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(canvas.size().x, 960);
    // The right edge is now at 480, so the corner moves to 480 - 50 = 430, while the anchored
    // position itself stays as it was set.
    EXPECT_FLOAT_EQ(o.transform().localPosition().x, 430);
    EXPECT_EQ(r.anchoredPosition(), (Vec2{-50, -50}));
}

// A window narrower than the reference keeps all 720 reference pixels across and shows
// more above and below: nothing laid out for 9:16 is cut at the sides.
TEST_F(UiFixture, ANarrowScreenKeepsTheReferenceWidthAndGrowsTaller) {
    auto& o = scene.create("bottom", &canvasObj);
    auto& r = o.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {0.5f, 0};  // bottom middle
    r.setSizeDelta({100, 100});
    r.setAnchoredPosition({300, 50});
    eng.screen() = {450, 1050};  // 9:21
    eng.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(canvas.size().x, 720);
    // The width sets the scale: 450 / 720 = 0.625, and 1050 / 0.625 = 1680.
    EXPECT_NEAR(canvas.size().y, 1680, 0.01);
    // The bottom edge is at -1680 / 2 = -840, and 50 above it is -790.
    EXPECT_NEAR(o.transform().localPosition().y, -790, 0.01);
    // The camera's height is spread over the taller canvas.
    EXPECT_NEAR(canvasObj.transform().localScale().x, 2 * 6.4f / 1680, 1e-6);
    eng.screen() = {540, 960};  // 9:16 again: the reference itself
    eng.frame(1.0 / 60);
    EXPECT_FLOAT_EQ(canvas.size().x, 720);
    EXPECT_FLOAT_EQ(canvas.size().y, 1280);
    EXPECT_FLOAT_EQ(o.transform().localPosition().y, -590);
}

TEST(InputFieldTest, PasswordIsMaskedAndLimitCountsLetters) {
    Engine eng{"/nonexistent"};
    auto& f = eng.scene().create("pw").addComponent<InputField>();
    f.contentType = InputField::ContentType::Password;
    f.characterLimit = 5;
    f.setText("zażółć");
    // Six letters are cut to five. In UTF-8 these five take 8 bytes, so a limit counted in bytes
    // would cut inside a letter, and a mask counted in bytes would show 8 stars.
    EXPECT_EQ(f.text(), "zażół");
    EXPECT_EQ(f.displayText(), "*****");
}

TEST(InputFieldTest, ValueListenersHearChangesOnlyAndMayFilterTheText) {
    Engine eng{"/nonexistent"};
    auto& f = eng.scene().create("name").addComponent<InputField>();
    std::vector<std::string> heard;
    f.addValueChangedListener([&](const std::string& t) {
        heard.push_back(t);
        std::string kept;
        for (char c : t)
            if (c != '!') kept += c;
        // Setting "ab!" calls this listener, which sets "ab" and so is called once more. That
        // inner call sets "ab" again, which is no change, and there the recursion ends.
        f.setText(kept);  // a filter sets the text again from inside
    });
    f.setText("ab!");
    f.setText("ab");
    EXPECT_EQ(f.text(), "ab");
    EXPECT_EQ(heard, (std::vector<std::string>{"ab!", "ab"})) << "the same text again is no change";
    f.setText("");
    // Clearing the field is a change like any other, and listeners hear the empty text.
    EXPECT_EQ(heard.back(), "");
}
