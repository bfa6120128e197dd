// A panel opened over a busy menu hides it whole: the frame drawn with the menu's own parts
// under the panel is the frame drawn without them, pixel for pixel.
#include "MenuScreens.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "harness/LayoutCheck.h"
#include "render/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {
struct Cover {
    // Must match a name in menuScreens(), or screenNamed throws. It is also the gtest case name,
    // so a screen can have only one entry here.
    const char* screen;
    const char* page;                   // whose children lie under the panel
    std::vector<const char*> overThem;  // the children that make the panel and what it lies on
};

const Cover COVERS[] = {
    {"leaderboards_filters", "LeaderBoardsHUD", {"FiltersShade", "FiltersPanel"}},
};

void PrintTo(const Cover& c, std::ostream* os) { *os << c.screen; }

struct PanelCover : ::testing::TestWithParam<Cover> {
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

// The reference stays valid after the return because menuScreens() hands out a static list.
const MenuScreen& screenNamed(const std::string& name) {
    for (const MenuScreen& m : menuScreens())
        if (m.name == name) return m;
    throw std::runtime_error("no menu screen " + name);
}
}  // namespace

TEST_P(PanelCover, NothingOfTheMenuUnderThePanelShows) {
    for (const char* lang : {"en", "de"}) {
        OpenMenu menu(screenNamed(GetParam().screen), lang, "2025-03-12");
        SceneHarness& h = menu.harness();
        // Two renderers, so that the first frame is still there to compare once the second is
        // drawn.
        render::OffscreenRenderer over, alone;
        std::string error;
        ASSERT_TRUE(over.render(h.engine(), error)) << error;

        engine::GameObject* page = h.scene().find(GetParam().page);
        ASSERT_NE(page, nullptr);
        std::vector<engine::GameObject*> hidden;
        // For leaderboards_filters, FiltersShade and FiltersPanel stay, and every other active
        // child of LeaderBoardsHUD is switched off.
        for (engine::Transform* child : page->transform().children()) {
            engine::GameObject& o = child->gameObject();
            bool keep = false;
            for (const char* name : GetParam().overThem) keep = keep || o.name() == name;
            if (keep) {
                EXPECT_TRUE(o.activeSelf()) << o.name() << " is shown";
            } else if (o.activeSelf()) {
                // Only children that were active are remembered, so the restore below does not
                // switch on parts the screen keeps off.
                o.setActive(false);
                hidden.push_back(&o);
            }
        }
        // With nothing hidden the two frames would be the same scene drawn twice, and the
        // comparison would prove nothing.
        ASSERT_FALSE(hidden.empty());
        // The scene is not stepped between the two renders, so the hiding is the only change the
        // test makes between them.
        ASSERT_TRUE(alone.render(h.engine(), error)) << error;
        for (engine::GameObject* o : hidden) o->setActive(true);

        // differingPixels fills these in by reference before the failure message reads them.
        int firstX = -1, firstY = -1;
        EXPECT_EQ(differingPixels(over, alone, firstX, firstY), 0)
            << GetParam().screen << " [" << lang << "]: pixels of the menu show round the panel, the first at " << firstX << "," << firstY;
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelCover, ::testing::ValuesIn(COVERS), [](const auto& info) { return std::string(info.param.screen); });
