/*
 * Feeds small text scripts to the driver and checks what the game sees of them: pointer and back
 * input by frame number, clicks on buttons, and messages for scripts that don't load. A script is
 * loaded first; then the fixture's frames() calls the driver before and after each engine frame,
 * while a component in the scene records the input it finds in its update.
 */
#include "engine/Engine.h"
#include "engine/ScriptDriver.h"
#include "engine/Widgets.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct PointerLog : Component {
    std::vector<std::pair<long long, std::string>> events;
    void update() override {
        auto f = engine().time().frameCount();
        auto& in = engine().input();
        if (in.pointerDown()) events.push_back({f, "down"});
        if (in.pointerHeld()) events.push_back({f, "held"});
        if (in.pointerUp()) events.push_back({f, "up"});
        if (in.backDown()) events.push_back({f, "back"});
    }
};

struct ScriptFixture : ::testing::Test {
    Engine eng{"/nonexistent"};
    ScriptDriver driver{eng};
    PointerLog& log = eng.scene().create("log").addComponent<PointerLog>();
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            driver.beforeFrame();
            eng.frame(1.0 / 60);
            driver.afterFrame();
        }
    }
};
}  // namespace

TEST_F(ScriptFixture, TapIsThePointerHeldForOneFrameAfterTheWait) {
    std::string err;
    ASSERT_TRUE(driver.load("# a comment\nwait 0.5\ntap\nwait 0.1\nback\n", err)) << err;
    frames(40);
    using E = std::vector<std::pair<long long, std::string>>;
    // The wait of 0.5 s fills frames 1 to 30, so the press comes in 31, where down and held are
    // both true. The release is in 32, and 0.1 s more, 6 frames, puts back in 38.
    EXPECT_EQ(log.events, (E{{31, "down"}, {31, "held"}, {32, "up"}, {38, "back"}}));
    EXPECT_TRUE(driver.finished());
}

TEST_F(ScriptFixture, HoldKeepsThePointerDownUntilRelease) {
    std::string err;
    ASSERT_TRUE(driver.load("hold\nwait 0.05\nrelease\n", err)) << err;
    frames(10);
    int held = 0;
    for (auto& e : log.events) held += e.second == "held";
    // 0.05 s is 3 frames at 60 a second.
    EXPECT_EQ(held, 3);
}

TEST_F(ScriptFixture, BadScriptsNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"wait\n", "line 1"},
        {"tap\nwait soon\n", "line 2"},
        {"\n\ndance\n", "line 3: unknown command 'dance'"},
        {"swipe up\n", "line 1"},
    };
    for (const auto& c : cases) {
        std::string err;
        EXPECT_FALSE(driver.load(c.text, err)) << c.text;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    std::string err;
    EXPECT_FALSE(driver.loadFile("/no/such/script.txt", err));
}

TEST_F(ScriptFixture, ClickPressesOnlyActiveButtonsAndSelectsThem) {
    auto& obj = eng.scene().create("playButton");
    auto& button = obj.addComponent<Button>();
    int clicks = 0;
    button.addListener([&] { ++clicks; });
    // Registered before load, because load itself turns down a command it does not know.
    driver.registerCommand("noop", [](const std::vector<std::string>&, std::string&) { return true; });
    std::string err;
    ASSERT_TRUE(driver.load("click playButton\nnoop\nwait 0.1\nclick playButton\n", err)) << err;
    frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(eng.events().currentSelected(), &obj);
    obj.setActive(false);
    // Ten frames go past the 0.1 s wait, so the second click does get its turn, but its button is
    // inactive by then.
    frames(10);
    EXPECT_EQ(clicks, 1);
}
