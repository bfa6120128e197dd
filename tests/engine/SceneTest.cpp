/*
 * Checks how a scene finds, wakes, updates, copies and destroys its objects, and which of them
 * outlive a scene change. Components write their life cycle calls to a shared journal, which the
 * fixture points at its own log, so a test can compare the whole order of calls with one list.
 * Work that waits for the engine, such as a delayed destroy, is carried forward by calling frame()
 * with a fixed step.
 */
#include "engine/Engine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {
// Lets components reach the running test's log without holding a reference to the fixture. It is
// set only between the fixture's constructor and destructor.
std::vector<std::string>* journal = nullptr;

struct Life : Component {
    std::string who;
    int order = 0;
    explicit Life(std::string w, int o = 0) : who(std::move(w)), order(o) {}
    int executionOrder() const override { return order; }
    void awake() override { journal->push_back(who + ".awake"); }
    void start() override { journal->push_back(who + ".start"); }
    void update() override { journal->push_back(who + ".update"); }
    void onDestroy() override {
        // The fixture's destructor body clears the journal before its members go, so an object
        // destroyed along with the engine finds null here and writes nothing.
        if (journal) journal->push_back(who + ".destroy");
    }
};

struct SceneFixture : ::testing::Test {
    // Declared before eng, so it is destroyed after the engine and its components.
    std::vector<std::string> log;
    Engine eng{"/nonexistent"};
    Scene& scene = eng.scene();
    SceneFixture() { journal = &log; }
    ~SceneFixture() override { journal = nullptr; }
};
}  // namespace

TEST_F(SceneFixture, LookupsFindOnlyActiveObjectsButChildSearchFindsInactiveOnes) {
    auto& root = scene.create("root");
    auto& hidden = scene.create("panel", &root);
    auto& button = scene.create("button", &hidden);
    button.setTag("Button");
    hidden.setActive(false);
    // The button's own flag is still on; it is hidden through its parent, and that alone keeps it
    // out of the scene-wide lookups.
    EXPECT_EQ(scene.find("button"), nullptr);
    EXPECT_EQ(scene.findWithTag("Button"), nullptr);
    EXPECT_EQ(root.findInChildren("button"), &button);
    EXPECT_EQ(root.transform().find("panel"), &hidden.transform());
    hidden.setActive(true);
    EXPECT_EQ(scene.find("button"), &button);
    EXPECT_EQ(scene.findWithTag("Button"), &button);
}

TEST_F(SceneFixture, ChildSearchIsPreOrder) {
    auto& root = scene.create("root");
    auto& a = scene.create("a", &root);
    auto& deep = scene.create("x", &a);
    scene.create("x", &root);  // a later sibling with the same name
    // Pre-order visits root, a, a's child, then the sibling. A search level by level would return
    // the sibling instead.
    EXPECT_EQ(root.findInChildren("x"), &deep);
}

TEST_F(SceneFixture, LifeCycleOrderAndControllerLast) {
    auto& obj = scene.create("o");
    obj.addComponent<Life>("late", 100);
    obj.addComponent<Life>("early");
    scene.flushAwake();
    eng.frame(1.0 / 60);
    eng.frame(1.0 / 60);
    // Awake follows the order of adding, so "late" comes first. Updates follow executionOrder, 0
    // before 100, and each start comes right before that component's own first update, not in a
    // separate pass over all components.
    EXPECT_EQ(log, (std::vector<std::string>{"late.awake", "early.awake", "early.start", "early.update", "late.start", "late.update",
                                             "early.update", "late.update"}));
}

TEST_F(SceneFixture, InactiveObjectsAwakeOnFirstActivationAndGetNoUpdates) {
    auto& obj = scene.create("o");
    // Hidden before the component is added, so there is no moment at which it could awake early.
    obj.setActive(false);
    obj.addComponent<Life>("c");
    eng.frame(1.0 / 60);
    EXPECT_TRUE(log.empty());
    obj.setActive(true);
    eng.frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"c.awake", "c.start", "c.update"}));
}

TEST_F(SceneFixture, DestroyAfterADelayTakesTheChildrenToo) {
    auto& parent = scene.create("p");
    parent.addComponent<Life>("p");
    auto& child = scene.create("c", &parent);
    child.addComponent<Life>("c");
    auto token = child.aliveToken();
    scene.destroy(parent, 0.5f);
    // The delay of 0.5 s is 30 frames: after 29 the child must still exist, and the next one
    // removes it.
    for (int i = 0; i < 29; ++i) eng.frame(1.0 / 60);
    EXPECT_FALSE(token.expired());
    eng.frame(1.0 / 60);
    // The token is asked because the reference to the child must not be used once the object is
    // gone.
    EXPECT_TRUE(token.expired());
    EXPECT_EQ(scene.find("p"), nullptr);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.destroy"), 1);
}

TEST_F(SceneFixture, TemplatesAreCopiedUnderAParentKeepingLocalOrWorldPlacement) {
    Prefab prefab{"3 colors Hearts", [](Scene& s) -> GameObject& {
                      auto& o = s.create("3 colors Hearts");
                      o.transform().setLocalPosition({0, 0.5f, 0});
                      return o;
                  }};
    auto& wheel = scene.create("circle");
    wheel.transform().setPosition({2, 3, 0});
    // A quarter turn about z takes the local offset (0, 0.5) to (-0.5, 0), so the copy's world x
    // is 2 - 0.5 = 1.5.
    wheel.transform().setLocalEulerAngles({0, 0, 90});
    auto& local = scene.instantiate(prefab, wheel.transform(), false);
    EXPECT_EQ(local.transform().localPosition(), (Vec3{0, 0.5f, 0}));
    EXPECT_NEAR(local.transform().position().x, 1.5f, 1e-5);  // turned by the parent
    // With true the template's (0, 0.5, 0) is kept as a world position, despite the parent
    // standing at (2, 3) and being turned.
    auto& world = scene.instantiate(prefab, wheel.transform(), true);
    EXPECT_NEAR(world.transform().position().y, 0.5f, 1e-5);
    EXPECT_NEAR(world.transform().position().x, 0.0f, 1e-5);
}

TEST_F(SceneFixture, SceneLoadReplacesObjectsButKeepsMarkedOnes) {
    eng.registerScene("next", [](Scene& s) { s.create("fresh"); });
    auto& keep = scene.create("music");
    keep.setKeepAcrossScenes(true);
    scene.create("old");
    eng.loadScene("next");
    EXPECT_EQ(scene.name(), "next");
    EXPECT_NE(scene.find("music"), nullptr);
    EXPECT_EQ(scene.find("old"), nullptr);
    EXPECT_NE(scene.find("fresh"), nullptr);
}

// The application's pause and quit reach only listeners whose objects still live: a scene
// change destroys them long before the application ends.
TEST(Lifecycle, PauseAndQuitReachOnlyListenersWhoseObjectsLive) {
    Engine e{"/nonexistent"};
    e.registerScene("empty", [](Scene&) {});
    std::vector<std::string> heard;
    GameObject& stays = e.scene().create("stays");
    GameObject& goes = e.scene().create("goes");
    e.addLifecycleListener(stays, [&](bool paused, bool quitting) {
        heard.push_back(std::string("stays ") + (quitting ? "quit" : paused ? "pause" : "resume"));
    });
    e.addLifecycleListener(goes, [&](bool, bool) { heard.push_back("goes"); });
    e.notifyApplicationPause(true);
    e.scene().destroy(goes);
    e.frame(1.0 / 60);
    e.notifyApplicationPause(false);
    e.loadScene("empty");  // "stays" goes with its scene
    e.frame(1.0 / 60);
    e.notifyApplicationQuit();
    // Three entries: both listeners hear the pause, only "stays" hears the resume, and nobody is
    // left for the quit.
    EXPECT_EQ(heard, (std::vector<std::string>{"stays pause", "goes", "stays resume"}));
}

namespace {
// In its first update it shows two hidden objects: one whose components run later in the
// frame, one whose run earlier.
struct Shower : Component {
    GameObject* later = nullptr;
    GameObject* earlier = nullptr;
    void update() override {
        journal->push_back("shower.update");
        if (later) later->setActive(true);
        if (earlier) earlier->setActive(true);
        // Cleared so that the second frame's update switches nothing on again.
        later = earlier = nullptr;
    }
};
}  // namespace

TEST_F(SceneFixture, AnObjectShownDuringTheUpdatesRunsThisFrameOnlyIfItsTurnIsStillToCome) {
    auto& later = scene.create("later");
    later.addComponent<Life>("later", 10);
    // Hidden before flushAwake, so its awake is still owed when the shower activates it.
    later.setActive(false);
    auto& earlier = scene.create("earlier");
    earlier.addComponent<Life>("earlier", -10);
    earlier.setActive(false);
    auto& shower = scene.create("shower").addComponent<Shower>();
    shower.later = &later;
    shower.earlier = &earlier;
    scene.flushAwake();
    eng.frame(1.0 / 60);
    // Both objects awake before the next start, but only "later", at order 10, still has its turn
    // ahead. The turn of "earlier", at -10, has passed, so its start waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"shower.update", "later.awake", "earlier.awake", "later.start", "later.update"}));
    log.clear();
    eng.frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"earlier.start", "earlier.update", "shower.update", "later.update"}));
}
