// A frame decodes only the pictures it shows; those it does not show yet (another menu,
// faded out, off screen) are decoded in the background after it, and are there by the time
// they are shown.
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/UI.h"
#include "render/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {
struct PictureLoading : ::testing::Test {
    engine::Engine e;
    render::OffscreenRenderer r;
    PictureLoading() {
        e.screen().width = 540;
        e.screen().height = 960;
        auto& cam = e.scene().create("Main Camera");
        cam.transform().setPosition({0, 0, -10});
        cam.addComponent<engine::Camera>().orthographicSize = 4.8f;
    }
    engine::SpriteRenderer& sprite(const std::string& picture, engine::Vec3 at, float alpha = 1) {
        auto& o = e.scene().create(picture);
        o.transform().setPosition(at);
        auto& sr = o.addComponent<engine::SpriteRenderer>();
        sr.sprite = e.resources().loadSprite(picture);
        sr.color.a = alpha;
        return sr;
    }
    void draw() {
        e.frame(1.0 / 60);
        std::string error;
        ASSERT_TRUE(r.render(e, error)) << error;
    }
};
}  // namespace

TEST_F(PictureLoading, TheFirstFrameDecodesWhatItShowsAndTheRestFollowsInTheBackground) {
    auto& shown = sprite("Sprites/gem", {0, 0, 0});
    auto& faded = sprite("Sprites/star", {1, 1, 0}, 0);
    auto& away = sprite("Sprites/lock", {40, 0, 0});
    auto& canvas = e.scene().create("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::CanvasGroup>().alpha = 0;  // a menu faded out
    auto& icon = e.scene().create("icon", &canvas);
    icon.addComponent<engine::RectTransform>().setSizeDelta({100, 100});
    auto& image = icon.addComponent<engine::Image>();
    image.sprite = e.resources().loadSprite("Sprites/icon_store");
    ASSERT_TRUE(shown.sprite && faded.sprite && away.sprite && image.sprite);

    draw();
    render::TextureCache& textures = *r.textures();
    EXPECT_TRUE(textures.cached(*shown.sprite));
    EXPECT_FALSE(textures.cached(*faded.sprite));
    EXPECT_FALSE(textures.cached(*away.sprite));
    EXPECT_FALSE(textures.cached(*image.sprite));

    // The next frames start and take in the background's work; bounded, it is a few pictures.
    for (int i = 0; i < 400 && !(textures.cached(*faded.sprite) && textures.cached(*away.sprite) && textures.cached(*image.sprite)); ++i) {
        draw();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(textures.cached(*faded.sprite));
    EXPECT_TRUE(textures.cached(*away.sprite));
    EXPECT_TRUE(textures.cached(*image.sprite));
    EXPECT_EQ(textures.decoding(), 0u);
}

TEST_F(PictureLoading, APictureShownWhileStillDecodingInTheBackgroundIsWaitedFor) {
    auto& shown = sprite("Sprites/gem", {0, 0, 0});
    auto& later = sprite("Backgrounds/Hearts", {0, 0, 1}, 0);  // large: still decoding next frame
    draw();
    draw();  // the background decoding starts
    later.color.a = 1;
    draw();
    EXPECT_TRUE(r.textures()->cached(*later.sprite));
    EXPECT_TRUE(r.textures()->cached(*shown.sprite));
    EXPECT_GT(r.distinctColours(), 10) << "the picture is drawn";
}
