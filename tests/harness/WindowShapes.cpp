/*
 * Draws the current scene once for each listed window shape and collects, as lines of text, the
 * buttons and texts that stick out of the drawn picture and the pages that stop hiding the game.
 * For a shape it fits the game's viewport, resizes the engine's screen, lets the scene run until
 * it has settled, renders with layout recording on and compares the recorded boxes with the frame.
 * The phone's shape goes first because its result decides what the others are held to. The harness
 * is shared with the caller, so the old screen size is put back at the end.
 */
#include "harness/WindowShapes.h"

#include "harness/LayoutCheck.h"
#include "render/OffscreenRenderer.h"
#include "render/Viewport.h"

#include <algorithm>

namespace windowshapes {

namespace {
using Box = render::SceneRenderer::Box;
constexpr float SLACK_PX = 2;  // anti-aliased edges
// What a player cannot see: under a nearly opaque picture drawn after it.
constexpr float OPAQUE_ALPHA = 0.95f;
// The game looks at the window's size twice a second.
constexpr double RESIZE_SETTLE_S = 0.6;

// A box holds its centre and full size, so an edge lies half a size from the centre. With the
// slack, a box centred at x 10 and 24 wide starts at -2 and still passes against a left edge at 0.
bool insideBox(const Box& in, const Box& out) {
    return in.x - in.w / 2 >= out.x - out.w / 2 - SLACK_PX && in.x + in.w / 2 <= out.x + out.w / 2 + SLACK_PX &&
           in.y - in.h / 2 >= out.y - out.h / 2 - SLACK_PX && in.y + in.h / 2 <= out.y + out.h / 2 + SLACK_PX;
}
bool hidden(const Box& b, int order, const render::OffscreenRenderer& r) { return coveredLater(b, order, r.drawnCovers(), OPAQUE_ALPHA); }

// An opaque picture lies over the whole picture: a page that hides the game.
bool coversAll(const render::OffscreenRenderer& r, const Box& all) {
    // One picture must do it alone: two halves that together fill the frame do not count.
    for (const auto& c : r.drawnCovers())
        if (c.alpha >= OPAQUE_ALPHA && insideBox(all, c.box)) return true;
    return false;
}

// Prints edges, not centre and size: x 100 with width 50 gives 75..125. Fractions are cut off.
std::string boxText(const Box& b) {
    return "(" + std::to_string(static_cast<int>(b.x - b.w / 2)) + ".." + std::to_string(static_cast<int>(b.x + b.w / 2)) + ", " +
           std::to_string(static_cast<int>(b.y - b.h / 2)) + ".." + std::to_string(static_cast<int>(b.y + b.h / 2)) + ")";
}
}  // namespace

std::vector<std::string> windowShapeFaults(SceneHarness& h, const std::string& where, const std::string& own,
                                           const std::string& keepPictures) {
    std::vector<std::string> faults;
    const engine::Screen before = h.engine().screen();
    bool phoneCovered = false;
    // The phone's shape first: what it covers, every shape must.
    std::vector<Shape> order(SHAPES.begin(), SHAPES.end());
    // Whole-number test for 9:16: 540 * 16 and 960 * 9 are both 8640. The other shapes keep their
    // order behind it.
    std::stable_partition(order.begin(), order.end(), [](const Shape& s) { return s.width * 16 == s.height * 9; });
    for (const Shape& shape : order) {
        const render::Viewport game = render::fitViewport(shape.width, shape.height);
        h.engine().screen() = {game.width, game.height};
        h.run(RESIZE_SETTLE_S);  // the canvas takes the new shape at once, the background on its next look
        render::OffscreenRenderer r;
        r.recordLayout(true);
        std::string error;
        const std::string at = where + " in a " + shape.name + " window ";
        if (!r.render(h.engine(), error)) {
            faults.push_back(at + "not drawn: " + error);
            continue;
        }
        if (!keepPictures.empty()) r.savePng(keepPictures + "/" + where + "-" + shape.name + ".png", error);
        const Box all{r.width() / 2.0f, r.height() / 2.0f, static_cast<float>(r.width()), static_cast<float>(r.height())};
        for (const auto& b : r.drawnButtons()) {
            const std::string name = pathBelowCanvas(*b.object);
            // rfind from position 0 can match only at the start, which makes this a prefix test;
            // an empty prefix matches any path.
            if (name.rfind(own, 0) != 0 || hidden(b.box, b.order, r) || insideBox(b.box, all)) continue;
            faults.push_back(at + name + ": the button leaves the window " + boxText(b.box) + " of " + boxText(all));
        }
        for (const auto& t : r.drawnTexts()) {
            const std::string name = pathBelowCanvas(t.text->gameObject());
            if (name.rfind(own, 0) != 0 || hidden(t.box, t.order, r) || insideBox(t.box, all)) continue;
            faults.push_back(at + name + ": the text leaves the window " + boxText(t.box) + " \"" + t.text->text + "\"");
        }
        const bool covered = coversAll(r, all);
        // If the phone's frame could not be drawn, phoneCovered stays false and no shape is blamed
        // for showing the game.
        if (shape.width * 16 == shape.height * 9)
            phoneCovered = covered;
        else if (phoneCovered && !covered)
            faults.push_back(at + "the game shows at an edge of a page that hides it in a phone's window");
    }
    // A failed drawing continues the loop rather than returning, so this is reached then too. The
    // extra run lets the scene settle at the old size before the caller goes on.
    h.engine().screen() = before;
    h.run(RESIZE_SETTLE_S);
    return faults;
}

}  // namespace windowshapes
