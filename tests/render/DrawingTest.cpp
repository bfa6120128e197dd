// What the renderer draws on top of what, and that the pointer finds UI where it is drawn.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/UI.h"
#include "render/OffscreenRenderer.h"
#include "harness/TempFolder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
using engine::Color;

// One engine, one camera and one offscreen renderer, with helpers to place things and read pixels
// back. The black background makes an undrawn pixel equal to BLACK. The camera stands at z = -10,
// so of two sprites the one with the lower z is nearer to it.
struct World {
    engine::Engine e;
    render::OffscreenRenderer r;
    World() {
        auto& cam = e.scene().create("Main Camera");
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<engine::Camera>().backgroundColor = Color::black();
    }
    // A white sprite tinted by `c`, so the colour given is the colour expected on screen. The
    // returned renderer lets a test put another sprite in its place.
    engine::SpriteRenderer& panel(Color c, int order, engine::Vec3 at = {}, engine::Vec3 scale = {1, 1, 1}) {
        auto& o = e.scene().create("panel");
        o.transform().setPosition(at);
        o.transform().setLocalScale(scale);
        auto& sr = o.addComponent<engine::SpriteRenderer>();
        sr.sprite = e.resources().loadSprite("Sprites/white_panel");
        sr.color = c;
        sr.sortingOrder = order;
        return sr;
    }
    engine::GameObject& canvas() {
        auto& o = e.scene().create("Canvas");
        o.addComponent<engine::Canvas>();
        return o;
    }
    // `at` and `size` are in canvas units, not pixels: the canvas is 720 units wide on a 540-pixel
    // screen, so one unit is 0.75 of a pixel.
    engine::Image& box(engine::GameObject& parent, engine::Vec2 at, engine::Vec2 size, Color c) {
        auto& o = e.scene().create("box", &parent);
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.setSizeDelta(size);
        rt.setAnchoredPosition(at);
        auto& img = o.addComponent<engine::Image>();
        img.color = c;
        return img;
    }
    // A 64x64 picture of one colour written to `dir`; `holeArgb` (not 0) fills its top half.
    static engine::Sprite solidSprite(const std::string& dir, const std::string& name, Uint32 argb, Uint32 holeArgb = 0) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, argb);
        if (holeArgb) {
            const SDL_Rect half{0, 0, 64, 32};
            SDL_FillRect(s, &half, holeArgb);
        }
        const std::string file = dir + "/" + name + ".png";
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function returns a sprite.
        EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
        SDL_FreeSurface(s);
        // The sprite carries only the path, and the picture is read when it is drawn, so the
        // folder must still exist at that time.
        return engine::Sprite{name, file, 64, 64};
    }
    // Steps the engine before rendering, so that objects made since the last frame take part. A
    // failed ASSERT here leaves only this helper; the calling test goes on.
    void draw() {
        e.frame(1.0 / 60);
        std::string error;
        ASSERT_TRUE(r.render(e, error)) << error;
    }
    // Reads the last rendered picture, so draw() must come first.
    render::Rgba at(engine::Vec2 world) {
        engine::Vec2 s = e.events().worldToScreen(world);
        return r.pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

// Inheriting World lets the tests use its members by name, and GoogleTest builds a fresh fixture
// for each test.
struct Stage : ::testing::Test, World {};

constexpr render::Rgba RED{255, 0, 0, 255}, BLUE{0, 0, 255, 255}, GREEN{0, 255, 0, 255}, BLACK{0, 0, 0, 255};
}  // namespace

TEST_F(Stage, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
    struct Case {
        int redOrder, blueOrder;
        render::Rgba expected;
    };
    for (Case c : std::vector<Case>{{1, 2, BLUE}, {2, 1, RED}, {-5, 7, BLUE}}) {
        // Each case gets its own world, since panels from the case before would still be on
        // screen. Red is always made first, so the case where it wins shows that sorting order
        // decides, not creation.
        World fresh;
        fresh.panel({1, 0, 0, 1}, c.redOrder);
        fresh.panel({0, 0, 1, 1}, c.blueOrder);
        fresh.draw();
        EXPECT_EQ(fresh.at({0, 0}), c.expected) << c.redOrder << " vs " << c.blueOrder;
    }
}

TEST_F(Stage, WithinOneSortingOrderTheNearerSpriteIsOnTop) {
    panel({0, 0, 1, 1}, 0, {0, 0, -1});  // nearer the camera, made first
    // At z = 1 this sprite is 11 units from the camera and the blue one 9, so blue must win
    // although it was made first.
    panel({1, 0, 0, 1}, 0, {0, 0, 1});
    draw();
    EXPECT_EQ(at({0, 0}), BLUE);
}

TEST_F(Stage, SpritesTurnScaleAndFade) {
    auto& bar = panel({1, 0, 0, 1}, 0, {0, 0, 0}, {4, 0.3f, 1});
    // Without the turn the bar would cover {2, 0} and miss {0, 2}, so the two checks below would
    // both fail.
    bar.transform().setEulerAngles({0, 0, 90});
    auto& ghost = panel({0, 1, 0, 0}, 5, {2, 2, 0});  // fully transparent
    (void)ghost;
    draw();
    EXPECT_EQ(at({0, 2}), RED) << "a bar turned upright reaches above the centre";
    EXPECT_EQ(at({2, 0}), BLACK) << "and no longer to the side";
    EXPECT_EQ(at({2, 2}), BLACK) << "an invisible sprite leaves no trace";
}

TEST_F(Stage, LaterUiElementsCoverEarlierOnesAndFadeGroupsHide) {
    auto& c = canvas();
    box(c, {0, 0}, {200, 200}, {1, 0, 0, 1});
    box(c, {0, 0}, {100, 100}, {0, 0, 1, 1});
    auto& hidden = box(c, {250, 0}, {100, 100}, {0, 1, 0, 1});
    // The box's own colour stays opaque, so only the group's alpha can hide it.
    hidden.gameObject().addComponent<engine::CanvasGroup>().alpha = 0;
    draw();
    EXPECT_EQ(r.pixel(270, 480), BLUE);
    // 75 units is 56 pixels in whole numbers, giving x = 214: inside the red box, which reaches 75
    // pixels from the centre, and outside the blue one, which reaches 37.5.
    EXPECT_EQ(r.pixel(270 - 75 * 540 / 720, 480), RED);
    EXPECT_EQ(r.pixel(270 + 250 * 540 / 720, 480), BLACK);
}

TEST_F(Stage, ThePointerHitsAUiElementWhereItIsDrawn) {
    auto& c = canvas();
    auto& img = box(c, {200, -300}, {100, 60}, {0, 1, 0, 1});
    draw();
    engine::Vec2 centre, size;
    img.rect()->worldRect(centre, size);
    engine::Vec2 s = e.events().worldToScreen(centre);
    EXPECT_EQ(r.pixel(static_cast<int>(s.x), static_cast<int>(s.y)), GREEN);
    std::vector<engine::Graphic*> hits;
    // The ray takes the same screen point whose pixel was just read, which ties hitting to
    // drawing.
    e.events().raycastAll(s, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], &img);
    // Just past its right edge: neither drawn nor hit.
    engine::Vec2 outside{s.x + 50 * 540.0f / 720.0f + 3, s.y};
    // Half the box's width is 50 units, or 37.5 pixels, and 3 more pixels step clear of the edge.
    EXPECT_EQ(r.pixel(static_cast<int>(outside.x), static_cast<int>(outside.y)), BLACK);
    // `hits` still holds the image from the first ray, so raycastAll has to empty the list before
    // filling it.
    e.events().raycastAll(outside, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(Stage, TextsAreDrawnInPolishAndChinese) {
    auto& c = canvas();
    for (const char* value : {"Zażółć gęślą jaźń", "继续游戏"}) {
        auto& o = e.scene().create("text", &c);
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.setSizeDelta({600, 100});
        rt.setAnchoredPosition({0, 0});
        auto& t = o.addComponent<engine::Text>();
        t.text = value;
        t.fontSize = 50;
        draw();
        int lit = 0;
        // The scanned band surrounds the text's rect, which is 450 by 75 pixels around the screen
        // centre. Counting bright pixels proves that glyphs were drawn, not that they are the
        // right ones.
        for (int y = 440; y < 520; ++y)
            for (int x = 50; x < 490; ++x) lit += r.pixel(x, y).r > 128;
        EXPECT_GT(lit, 200) << value;
        EXPECT_EQ(r.stats().texts, 1);
        // The text is removed and a frame run before the next one is made; otherwise the second
        // pass would count two texts.
        e.scene().destroy(o);
        e.frame(1.0 / 60);
    }
}

TEST_F(Stage, ACaptionThatShrinksToFitKeepsToOneLine) {
    auto& c = canvas();
    // Gives the distance in pixels between the first and last rows with a bright pixel. A blank
    // screen gives -1 - -1 = 0, which is why the checks below also ask for more than 0.
    auto litRows = [&](bool shrink) {
        auto& o = e.scene().create("caption", &c);
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.setSizeDelta({250, 200});
        auto& t = o.addComponent<engine::Text>();
        t.text = "COMPARTILHAR";
        t.fontSize = 34;
        t.bold = true;
        t.shrinkToFit = shrink;
        draw();
        int top = -1, bottom = -1;
        for (int y = 300; y < 660; ++y)
            for (int x = 0; x < 540; ++x)
                if (r.pixel(x, y).r > 128) {
                    if (top < 0) top = y;
                    bottom = y;
                    // Leaves only the inner loop: one bright pixel is enough to count the row.
                    break;
                }
        e.scene().destroy(o);
        e.frame(1.0 / 60);
        return bottom - top;
    };
    // One word too wide for the rect: it is drawn smaller, never broken over two lines,
    // whether or not the caption asked to shrink.
    const int plain = litRows(false), single = litRows(true);
    EXPECT_GT(plain, 0);
    EXPECT_GT(single, 0);
    // A font size of 34 units is 25.5 pixels here, so one line stays under 34 pixels, while a
    // second line would push the span past it.
    EXPECT_LT(single, 34) << "one line, not two";
    EXPECT_LT(plain, 34) << "one line, not two";
}

TEST_F(Stage, ParticlesAreDrawnWhileTheyLive) {
    auto& o = e.scene().create("burst");
    auto& ps = o.addComponent<engine::ParticleSystem>();
    ps.startColor = {1, 1, 0, 1};
    ps.startSize = 0.5f;
    ps.startSpeed = 0.5f;
    ps.burstCount = 20;
    e.frame(1.0 / 60);
    ps.play();
    draw();
    EXPECT_EQ(r.stats().particles, 20);
    EXPECT_GT(at({0, 0}).r, 100);
    // 120 steps of 1/60 make two seconds, by which time the burst, left at its default lifetime,
    // must be gone.
    for (int i = 0; i < 120; ++i) e.frame(1.0 / 60);
    draw();
    EXPECT_EQ(r.stats().particles, 0);
}

// Pictures that appear in the same frame are decoded side by side; each must still end up on
// its own sprite, and one unreadable file must not take the others down with it.
TEST_F(Stage, PicturesAppearingTogetherEachDrawTheirOwnFileAndABrokenOneIsLoggedOnce) {
    // Declared before the sprites and kept to the end of the test, because their files are read
    // during draw().
    TempFolder temp;
    const std::string dir = temp.str();
    auto solid = [&](const std::string& name, Uint32 argb) { return solidSprite(dir, name, argb); };
    engine::Sprite red = solid("solid-red", 0xFFFF0000), blue = solid("solid-blue", 0xFF0000FF), green = solid("solid-green", 0xFF00FF00);
    const std::string brokenFile = dir + "/broken-picture.png";
    {
        std::FILE* f = std::fopen(brokenFile.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Begins with the first bytes of a real PNG signature, so the file looks like a picture
        // until it is decoded.
        std::fputs("\x89PNG not really", f);
        std::fclose(f);
    }
    engine::Sprite broken{"Broken", brokenFile, 64, 64};
    std::vector<std::string> lines;
    engine::Log::setSink([&](std::string_view l) { lines.emplace_back(l); });

    panel(Color::white(), 0, {-3, 0, 0}).sprite = &red;
    panel(Color::white(), 0, {0, 0, 0}).sprite = &blue;
    panel(Color::white(), 0, {3, 0, 0}).sprite = &green;
    panel(Color::white(), 0, {0, 3, 0}).sprite = &broken;
    draw();
    // A second frame with the broken picture still in the scene: the failure must not be logged
    // again, so the count below stays at 1.
    draw();
    EXPECT_EQ(at({-3, 0}), RED);
    EXPECT_EQ(at({0, 0}), BLUE);
    EXPECT_EQ(at({3, 0}), GREEN);
    EXPECT_EQ(at({0, 3}), BLACK) << "nothing drawn for the broken picture";
    int logged = 0;
    // find() compared with npos gives true or false, which adds 1 or 0.
    for (const auto& l : lines) logged += l.find("Could not load the picture " + brokenFile) != std::string::npos;
    EXPECT_EQ(logged, 1);
    // The sink writes into the local `lines`, so it has to be removed before that vector goes out
    // of scope.
    engine::Log::reset();
}

// The camera's colour is left out under a picture that hides the whole screen; wherever a
// picture lets anything through (too small, faded, with a hole) it must still show.
TEST_F(Stage, TheCameraColourShowsWhereverTheBackgroundPictureDoesNotHideIt) {
    TempFolder temp;
    const engine::Sprite blue = solidSprite(temp.str(), "blue", 0xFF0000FF);
    // The hole has zero alpha but is not 0 as a number, because 0 would mean no hole. It fills the
    // top half, where the corner pixel is read.
    const engine::Sprite holed = solidSprite(temp.str(), "holed", 0xFF0000FF, 0x00FF0000);
    struct Case {
        const char* what;
        const engine::Sprite* picture;
        float scale, alpha;
        bool cameraInCorner;  // the top-left corner shows the camera's green
    };
    const std::vector<Case> cases{
        {"an opaque picture over the whole screen", &blue, 25, 1, false},
        {"a picture too small to reach the corners", &blue, 10, 1, true},
        {"a faded picture over the whole screen", &blue, 25, 0.5f, true},
        {"a picture with a hole over the corner", &holed, 25, 1, true},
    };
    for (const Case& c : cases) {
        World w;
        // Green is in none of the pictures, so any green in a pixel comes from the camera.
        w.e.mainCamera()->backgroundColor = {0, 1, 0, 1};
        auto& bg = w.panel({1, 1, 1, c.alpha}, -10, {}, {c.scale, c.scale, 1});
        bg.sprite = c.picture;
        w.draw();
        w.draw();
        const render::Rgba corner = w.r.pixel(0, 0), centre = w.r.pixel(270, 480);
        // Only asks for some green, because under the half-faded picture the corner is a mix of
        // blue and green.
        EXPECT_EQ(corner.g > 0, c.cameraInCorner) << c.what;
        EXPECT_GT(centre.b, 0) << c.what << ": the picture is drawn";
        if (!c.cameraInCorner) {
            // The screen is 540 by 960 pixels, so these are its four outermost corners. With the
            // camera's colour left out, the picture has to reach each of them.
            for (auto [x, y] : {std::pair{0, 0}, {539, 0}, {0, 959}, {539, 959}}) EXPECT_EQ(w.r.pixel(x, y), BLUE) << c.what << " at " << x << "," << y;
        }
    }
}
