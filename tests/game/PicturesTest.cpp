// Every picture the screens ask for while a player goes through them is one the generator
// made: a path spelt differently from the generated file would leave a blank sprite.
#include "harness/SceneHarness.h"

#include "engine/Resources.h"
#include "themes/WheelCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::string joined(const std::vector<std::string>& paths) {
    std::string out;
    for (const auto& p : paths) out += "\n  " + p;
    return out;
}
}  // namespace

TEST(Pictures, EveryPictureAskedForOnTheWayThroughTheGameExists) {
    struct Day {
        const char* date;
    };
    // An ordinary day and the seasons, whose looks ask for pictures of their own.
    for (const Day& day : {Day{"2025-03-12"}, Day{"2025-07-15"}, Day{"2025-09-05"}, Day{"2025-10-25"}, Day{"2025-12-20"}}) {
        SceneHarness::Config c;
        c.date = day.date;
        SceneHarness h(c);
        h.run(1.0);
        for (std::string_view wheel : WheelCatalog::wheelNames()) {
            for (int colours = 2; colours <= 5; ++colours) {
                ASSERT_TRUE(h.script("play story " + std::string(wheel) + " " + std::to_string(colours) + "\nwait 0.3\ntap\nwait 1.5"));
            }
        }
        ASSERT_TRUE(h.script("play freeplay\nwait 0.5\ntap\nwait 2\nback\nwait 1"));
        EXPECT_TRUE(h.engine().resources().missingSprites().empty()) << day.date << ":" << joined(h.engine().resources().missingSprites());
    }
}
