// activeInHierarchy is kept as a flag, not worked out per call: it must stay exactly "the
// object and every ancestor active" through any mix of activation, re-parenting and
// destruction, including changes made from inside the activation callbacks.
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {
// What the flag must say, walked up the parent chain the slow way.
bool expectedActive(const GameObject& o) {
    if (o.isDestroyed()) return false;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (!t->gameObject().activeSelf()) return false;
    return true;
}

bool isBelow(const Transform& t, const Transform& ancestor) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

struct Updates : Component {
    int updates = 0;
    void update() override { ++updates; }
};

// On activation it hides a child of its own object: a change made mid-propagation.
struct HidesChildOnEnable : Component {
    GameObject* child = nullptr;
    void onEnable() override {
        if (child) child->setActive(false);
    }
};

struct Tree : ::testing::Test {
    Engine eng{"/nonexistent"};
    Scene& scene = eng.scene();
    std::vector<GameObject*> objects;
    void expectAllRight(const std::string& after) {
        for (const auto& o : scene.objects()) ASSERT_EQ(o->activeInHierarchy(), expectedActive(*o)) << o->name() << " after " << after;
    }
};
}  // namespace

TEST_F(Tree, StaysRightThroughActivationAndReparentingInAnyOrder) {
    // root - a - b - c, root - d - e, f alone; then random changes, checked after each.
    auto& root = scene.create("root");
    auto& a = scene.create("a", &root);
    auto& b = scene.create("b", &a);
    scene.create("c", &b);
    auto& d = scene.create("d", &root);
    scene.create("e", &d);
    scene.create("f");
    for (auto& o : scene.objects()) objects.push_back(o.get());
    std::mt19937 rng(20);
    for (int i = 0; i < 2000; ++i) {
        GameObject& o = *objects[rng() % objects.size()];
        GameObject& other = *objects[rng() % objects.size()];
        std::string what;
        switch (rng() % 3) {
            case 0:
            case 1:
                o.setActive(!o.activeSelf());
                what = "setActive on " + o.name();
                break;
            default:
                if (isBelow(other.transform(), o.transform())) {  // no cycles: to the top instead
                    o.transform().setParent(nullptr, rng() % 2 == 0);
                    what = o.name() + " to the top";
                } else {
                    o.transform().setParent(&other.transform(), rng() % 2 == 0);
                    what = o.name() + " under " + other.name();
                }
        }
        expectAllRight(what + " (step " + std::to_string(i) + ")");
    }
}

TEST_F(Tree, AnObjectMovedUnderAnInactiveParentGetsNoUpdatesAndResumesWhenMovedBack) {
    auto& shown = scene.create("shown");
    auto& hidden = scene.create("hidden");
    hidden.setActive(false);
    auto& child = scene.create("child", &shown);
    auto& counter = child.addComponent<Updates>();
    scene.flushAwake();
    eng.frame(1.0 / 60);
    EXPECT_EQ(counter.updates, 1);
    child.transform().setParent(&hidden.transform());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_FALSE(counter.isActiveAndEnabled());
    eng.frame(1.0 / 60);
    EXPECT_EQ(counter.updates, 1);
    EXPECT_EQ(scene.find("child"), nullptr);
    child.transform().setParent(&shown.transform());
    eng.frame(1.0 / 60);
    EXPECT_EQ(counter.updates, 2);
    EXPECT_EQ(scene.find("child"), &child);
}

TEST_F(Tree, ChangesMadeInsideActivationCallbacksAndDestructionKeepItRight) {
    auto& root = scene.create("root");
    auto& panel = scene.create("panel", &root);
    auto& child = scene.create("child", &panel);
    scene.create("grandchild", &child);
    panel.addComponent<HidesChildOnEnable>().child = &child;
    scene.flushAwake();
    expectAllRight("the first activation");
    EXPECT_FALSE(child.activeInHierarchy());
    root.setActive(false);
    child.setActive(true);
    expectAllRight("activating below an inactive root");
    root.setActive(true);  // the panel's onEnable hides the child again while root spreads
    expectAllRight("the callback's change during activation");
    EXPECT_FALSE(scene.find("grandchild"));
    child.setActive(true);
    auto* grandchild = scene.find("grandchild");
    ASSERT_NE(grandchild, nullptr);
    scene.destroy(panel);
    eng.frame(1.0 / 60);
    expectAllRight("destroying the panel");
    EXPECT_EQ(scene.find("grandchild"), nullptr);
    EXPECT_TRUE(root.activeInHierarchy());
}
