// Where the game sits in a window of any shape, and what input fields accept from typing.
#include "engine/Engine.h"
#include "engine/UI.h"
#include "engine/Widgets.h"
#include "render/TextEntry.h"
#include "render/Viewport.h"

#include <gtest/gtest.h>

#include <vector>

// Pins down two things that need no real window: the rectangle the game occupies in a window of a
// given size, and how text gets into an input field. The viewport test works on plain numbers,
// while the typing tests share a fixture that gives each test its own engine and one field. Typed
// text passes through typeInto, which filters by content type and length, and eraseLast takes
// letters off again. focusedField then decides whether a field receives the keys at all.
TEST(Viewport, PhoneShapesFillTheWindowOthersGetBars) {
    struct Case {
        int w, h;
        render::Viewport expected;
    };
    // At 1920x1080 the game gets 608 of the width, so (1920 - 608) / 2 = 656 is left on each side.
    // At 400x1200 it gets 933 of the height, and the odd 267 left over puts the top at 133. An
    // empty window still yields a 1x1 rectangle.
    for (Case c : std::vector<Case>{{540, 960, {0, 0, 540, 960}},
                                    {450, 960, {0, 0, 450, 960}},       // narrower: the game sees it
                                    {1920, 1080, {656, 0, 608, 1080}},  // landscape: bars at the sides
                                    {400, 1200, {0, 133, 400, 933}},    // very tall: bars above and below
                                    {0, 0, {0, 0, 1, 1}}}) {
        render::Viewport v = render::fitViewport(c.w, c.h);
        EXPECT_EQ(v.x, c.expected.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.expected.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.expected.height) << c.w << "x" << c.h;
    }
    render::Viewport v = render::fitViewport(1920, 1080);
    // The left bar is 656 wide, so a point at window x 656 is column 0 of the game.
    EXPECT_EQ(v.toScreen({656, 10}), (engine::Vec2{0, 10}));
}

namespace {
struct Field : ::testing::Test {
    engine::Engine e;
    // Initialised from e, so it must stay declared after it.
    engine::InputField& field = e.scene().create("field").addComponent<engine::InputField>();
};
}  // namespace

TEST_F(Field, EachContentTypeKeepsWhatItAllows) {
    using T = engine::InputField::ContentType;
    struct Case {
        T type;
        const char* typed;
        const char* kept;
    };
    for (Case c : std::vector<Case>{{T::Standard, "Ala ma kota", "Ala ma kota"},
                                    {T::IntegerNumber, "-12a3.4", "-1234"},
                                    {T::Email, "a b@c.pl", "ab@c.pl"},
                                    {T::Password, "tajne hasło", "tajne hasło"},
                                    {T::Standard, "tab\there\x7f", "tabhere"}}) {
        // All rows share one field, so the text of the row before has to go first.
        field.setText("");
        field.contentType = c.type;
        render::typeInto(field, c.typed);
        EXPECT_EQ(field.text(), c.kept) << c.typed;
    }
}

TEST_F(Field, TheCharacterLimitHoldsWhileTyping) {
    // The limit counts letters, not bytes: "żółw" is four letters but seven bytes in UTF-8.
    field.characterLimit = 4;
    render::typeInto(field, "żółw");
    render::typeInto(field, "ie");
    EXPECT_EQ(field.text(), "żółw");
}

TEST_F(Field, ErasingRemovesWholeLetters) {
    field.setText("gęś");
    render::eraseLast(field);
    EXPECT_EQ(field.text(), "gę");
    render::eraseLast(field);
    render::eraseLast(field);
    // The fourth erase for three letters meets an empty text and must leave it empty.
    render::eraseLast(field);
    EXPECT_EQ(field.text(), "");
}

TEST_F(Field, OnlyAnActiveFocusedFieldTakesTheKeys) {
    EXPECT_EQ(render::focusedField(e.scene()), nullptr);
    field.isFocused = true;
    EXPECT_EQ(render::focusedField(e.scene()), &field);
    field.interactable = false;
    EXPECT_EQ(render::focusedField(e.scene()), nullptr);
    // Restored so that only the inactive object can explain the next null.
    field.interactable = true;
    field.gameObject().setActive(false);
    EXPECT_EQ(render::focusedField(e.scene()), nullptr);
}
