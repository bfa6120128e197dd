/*
 * Turns the boxes recorded while a frame was drawn into lines of text, one per layout fault. The
 * scene overload of layoutFaults renders first and passes the frame to the other, which drops
 * hidden texts and buttons and then compares what is left. Visibility rests on coveredLater, which
 * needs the draw order as well as the boxes, so a frame passed in must have been rendered with
 * recordLayout on. The functions taking a drawn frame only read it, so several checks can share
 * one.
 */
#include "harness/LayoutCheck.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/UI.h"
#include "render/OffscreenRenderer.h"

#include <algorithm>
#include <cmath>

namespace {
using Box = render::SceneRenderer::Box;
// Anti-aliased edges and rounding: a pixel or two is not a fault.
constexpr float SLACK_PX = 2;

// A box holds its centre and size, hence the halves. With both centred at 50 and an outer width of
// 100, an inner width of 104 (edges -2 and 102) still passes and 106 does not.
bool inside(const Box& in, const Box& out) {
    return in.x - in.w / 2 >= out.x - out.w / 2 - SLACK_PX && in.x + in.w / 2 <= out.x + out.w / 2 + SLACK_PX &&
           in.y - in.h / 2 >= out.y - out.h / 2 - SLACK_PX && in.y + in.h / 2 <= out.y + out.h / 2 + SLACK_PX;
}
// The boxes must share more than the slack on both axes. Two boxes 100 wide overlap at 97 px
// between centres (194 < 196) but not at 98 (196 < 196 fails).
bool overlap(const Box& a, const Box& b) {
    return std::fabs(a.x - b.x) * 2 < a.w + b.w - 2 * SLACK_PX && std::fabs(a.y - b.y) * 2 < a.h + b.h - 2 * SLACK_PX;
}
// An object counts as below itself, since the walk starts at its own transform.
bool below(const engine::GameObject& o, const engine::GameObject& root) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}
// Under a nearly opaque picture drawn after it: a player cannot see it.
constexpr float OPAQUE_ALPHA = 0.95f;
bool hidden(const Box& b, int order, const std::vector<render::SceneRenderer::DrawnCover>& covers) {
    return coveredLater(b, order, covers, OPAQUE_ALPHA);
}
// The text's own element: the nearest object above it (or itself) that has a button.
const engine::GameObject* ownerOf(const engine::Text& t, const std::vector<render::SceneRenderer::DrawnButton>& buttons) {
    // Walks upwards from the text, so the innermost button wins. Only buttons in the given list
    // count; with none above the text the result is null.
    for (const engine::Transform* p = &t.transform(); p; p = p->parent())
        for (const auto& b : buttons)
            if (b.object == &p->gameObject()) return b.object;
    return nullptr;
}
}  // namespace

std::string pathBelowCanvas(const engine::GameObject& o) {
    std::string path = o.name();
    // Stops before the topmost object, which has no parent, so the canvas name stays out of the
    // path.
    for (const engine::Transform* t = o.transform().parent(); t && t->parent(); t = t->parent()) path = t->gameObject().name() + "/" + path;
    return path;
}

int differingPixels(const render::OffscreenRenderer& a, const render::OffscreenRenderer& b, int& firstX, int& firstY) {
    int n = 0;
    firstX = firstY = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y)) && n++ == 0) {
                firstX = x;
                firstY = y;
            }
    return n;
}

// One picture has to contain the whole box; two that each hide half do not count. The strict order
// test keeps a picture from covering itself.
bool coveredLater(const Box& box, int order, const std::vector<render::SceneRenderer::DrawnCover>& covers, float alpha) {
    for (const auto& c : covers)
        if (c.order > order && c.alpha >= alpha && inside(box, c.box)) return true;
    return false;
}

std::vector<std::string> layoutFaults(SceneHarness& h, const std::string& screen, const std::string& lang) {
    render::OffscreenRenderer r;
    r.recordLayout(true);
    std::string error;
    // A failed draw comes back as a fault, because an empty list would read as a good layout.
    if (!r.render(h.engine(), error)) return {screen + " [" + lang + "]: not drawn: " + error};
    return layoutFaults(r, screen, lang);
}

std::vector<std::string> layoutFaults(const render::OffscreenRenderer& r, const std::string& screen, const std::string& lang) {
    std::vector<std::string> faults;
    const Box canvas{r.width() / 2.0f, r.height() / 2.0f, static_cast<float>(r.width()), static_cast<float>(r.height())};
    const auto& texts = r.drawnTexts();
    const auto& covers = r.drawnCovers();
    // Buttons hidden under a later picture are dropped, so a text on a panel is not blamed for
    // overlapping what the panel hides.
    std::vector<render::SceneRenderer::DrawnButton> buttons;
    for (const auto& b : r.drawnButtons())
        if (!hidden(b.box, b.order, covers)) buttons.push_back(b);
    const std::string where = screen + " [" + lang + "] ";
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto& t = texts[i];
        if (hidden(t.box, t.order, covers)) continue;
        const std::string name = pathBelowCanvas(t.text->gameObject());
        const std::string shown = " \"" + t.text->text + "\"";
        if (t.wordBroken) faults.push_back(where + name + ": a word is broken inside" + shown);
        if (!inside(t.box, t.element)) faults.push_back(where + name + ": text leaves its element" + shown);
        if (!inside(t.box, canvas)) faults.push_back(where + name + ": text leaves the screen" + shown);
        // Starting at i + 1 reports a pair once, under the text that comes first in the list.
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (!hidden(texts[j].box, texts[j].order, covers) && overlap(t.box, texts[j].box))
                faults.push_back(where + name + ": text overlaps " + pathBelowCanvas(texts[j].text->gameObject()) + shown + " / \"" +
                                 texts[j].text->text + "\"");
        const engine::GameObject* owner = ownerOf(*t.text, buttons);
        // Two kinds of button are exempt: one the text itself sits in, and one at or below the
        // text's owner, such as a small button nested in the same tab. Without an owner only the
        // first exemption applies.
        for (const auto& b : buttons)
            if (!below(t.text->gameObject(), *b.object) && !(owner && below(*b.object, *owner)) && overlap(t.box, b.box))
                faults.push_back(where + name + ": text overlaps the button " + pathBelowCanvas(*b.object) + shown);
    }
    return faults;
}

std::vector<std::string> shrunkTextFaults(const render::OffscreenRenderer& r, const std::string& screen, const std::string& lang,
                                          const std::string& under, float minimumShare) {
    std::vector<std::string> faults;
    for (const auto& t : r.drawnTexts()) {
        const std::string name = pathBelowCanvas(t.text->gameObject());
        // rfind from position 0 is a starts-with test on the path. A share equal to the minimum
        // passes.
        if (name.rfind(under, 0) != 0 || hidden(t.box, t.order, r.drawnCovers()) || t.sizeShare >= minimumShare) continue;
        // Adding 0.5 before the cut rounds to the nearest percent: 0.746 gives 75.1 and prints 75.
        faults.push_back(screen + " [" + lang + "] " + name + ": drawn at " + std::to_string(static_cast<int>(t.sizeShare * 100 + 0.5f)) +
                         "% of its size \"" + t.text->text + "\"");
    }
    return faults;
}
