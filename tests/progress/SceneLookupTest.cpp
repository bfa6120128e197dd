/*
 * Checks the VantroUtils helpers that find objects by name, below a parent, across the scene or in
 * an array, and the one that switches pixelPerfect on a canvas. Each test gets a new engine and
 * builds its own objects in that engine's scene.
 */
#include "engine/Engine.h"
#include "engine/UI.h"
#include "progress/VantroUtils.h"

#include <gtest/gtest.h>

using engine::GameObject;

class SceneLookupTest : public ::testing::Test {
protected:
    // Must stay above scene: members are initialised in this order, and the reference is taken
    // from eng.
    engine::Engine eng{"/nonexistent"};
    engine::Scene& scene = eng.scene();
};

TEST_F(SceneLookupTest, FindBelowAnObjectIsPreOrderAndSeesInactiveObjects) {
    // root
    //   panel          <- its grandchild "Target" comes before the later sibling "Target"
    //     row (inactive)
    //       Target
    //   Target
    GameObject& root = scene.create("root");
    GameObject& panel = scene.create("panel", &root);
    GameObject& row = scene.create("row", &panel);
    GameObject& deep = scene.create("Target", &row);
    GameObject& later = scene.create("Target", &root);
    // Switching off row also takes the Target below it out of the active objects, so the
    // scene-wide search finds the later one.
    row.setActive(false);

    EXPECT_EQ(VantroUtils::Find(&root, "Target", true), &deep);
    EXPECT_EQ(VantroUtils::Find(&panel, "Target", true), &deep);
    EXPECT_EQ(VantroUtils::Find(&root, "root", true), nullptr);  // the object itself is not searched
    EXPECT_EQ(VantroUtils::Find(&root, "target", true), nullptr);
    // Scene-wide: only active objects; which object is passed does not matter.
    EXPECT_EQ(VantroUtils::Find(&deep, "Target", false), &later);
    EXPECT_EQ(VantroUtils::Find(nullptr, "Target", true), nullptr);
}

TEST_F(SceneLookupTest, FindInArrayByNameGivesTheFirstExactMatch) {
    GameObject& a = scene.create("3 colors");
    GameObject& b = scene.create("Hearts");
    GameObject& c = scene.create("Hearts");
    // The null entry is passed over but keeps its place, so the first "Hearts" is at index 2.
    std::vector<GameObject*> array = {&a, nullptr, &b, &c};
    EXPECT_EQ(VantroUtils::findInArrayByName(array, "Hearts"), 2);
    EXPECT_EQ(VantroUtils::findInArrayByName(array, "hearts"), -1);
    EXPECT_EQ(VantroUtils::findInArrayByName({}, "Hearts"), -1);
}

TEST_F(SceneLookupTest, PixelPerfectSwitchSetsTheCanvasOnTheContainer) {
    GameObject& gui = scene.create("GUIContainer");
    auto& canvas = gui.addComponent<engine::Canvas>();
    VantroUtils::PixelPerfectGUIOnOff(&gui, true);
    EXPECT_TRUE(canvas.pixelPerfect);
    VantroUtils::PixelPerfectGUIOnOff(&gui, false);
    EXPECT_FALSE(canvas.pixelPerfect);
    // These two calls have no expectation: they only have to return without crashing.
    GameObject& bare = scene.create("NoCanvas");
    VantroUtils::PixelPerfectGUIOnOff(&bare, true);
    VantroUtils::PixelPerfectGUIOnOff(nullptr, true);
}
