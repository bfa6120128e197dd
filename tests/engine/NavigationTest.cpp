// Where an arrow or Tab takes the focus, from the widgets' centres alone (screen pixels, y down).
#include "engine/Navigation.h"

#include <gtest/gtest.h>

using engine::NavigationMove;
using engine::Vec2;
namespace nav = engine::navigation;
using Box = nav::Box;

namespace {
// A screen like a menu: a title button, a row of three, a wide button below, a small one
// far off to the side.
const std::vector<Box> MENU = {
    {{270, 100}, {200, 60}},   // 0 title
    {{90, 400}, {120, 120}},   // 1 row left
    {{270, 405}, {120, 120}},  // 2 row middle (a little lower: still the same row)
    {{450, 400}, {120, 120}},  // 3 row right
    {{270, 700}, {460, 100}},  // 4 wide button, right under the whole row
    {{520, 900}, {40, 40}},    // 5 corner
};
}  // namespace

TEST(Navigation, ArrowsGoToTheNearestWidgetThatWay) {
    struct Case {
        int from;
        NavigationMove move;
        int to;
    } cases[] = {
        {0, NavigationMove::Down, 2},  {2, NavigationMove::Up, 0},   {2, NavigationMove::Left, 1},  {2, NavigationMove::Right, 3},
        {1, NavigationMove::Right, 2}, {2, NavigationMove::Down, 4}, {3, NavigationMove::Down, 4},  {1, NavigationMove::Down, 4},
        {4, NavigationMove::Right, 5}, {0, NavigationMove::Up, -1},  {1, NavigationMove::Left, -1}, {3, NavigationMove::Right, -1},
        {5, NavigationMove::Down, -1}, {1, NavigationMove::Up, 0},  // diagonal, but the only thing above
    };
    for (const Case& c : cases)
        EXPECT_EQ(nav::neighbour(MENU, c.from, c.move), c.to) << "from " << c.from << " move " << static_cast<int>(c.move);
}

TEST(Navigation, TabFollowsTheReadingOrderAndWraps) {
    EXPECT_EQ(nav::readingOrder(MENU), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(nav::neighbour(MENU, 3, NavigationMove::Next), 4);
    EXPECT_EQ(nav::neighbour(MENU, 5, NavigationMove::Next), 0);
    EXPECT_EQ(nav::neighbour(MENU, 0, NavigationMove::Previous), 5);
    EXPECT_EQ(nav::neighbour(MENU, 2, NavigationMove::Previous), 1);
}

TEST(Navigation, TheFocusStartsNearestTheMiddleAndNothingComesOfNothing) {
    EXPECT_EQ(nav::initial(MENU, {270, 480}), 2);
    EXPECT_EQ(nav::initial({}, {270, 480}), -1);
    EXPECT_EQ(nav::neighbour({}, 0, NavigationMove::Down), -1);
    EXPECT_EQ(nav::neighbour(MENU, 9, NavigationMove::Down), -1);
}
