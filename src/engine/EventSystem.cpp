/*
 * Turns a frame's pointer and key input into presses on widgets. Both kinds of input share one hit
 * test: a screen point becomes a world point, the canvases are walked in draw order, and the
 * topmost graphic decides which widget is meant. For the keys, widget rectangles are mapped back
 * to the screen and the navigation functions choose among the boxes. The selected and the pressed
 * widget are remembered by object id, not by pointer. processPointer has to run before
 * processNavigation, since both change the selection.
 */
#include "engine/EventSystem.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Navigation.h"
#include "engine/Rendering.h"
#include "engine/UI.h"
#include "engine/Widgets.h"

#include <algorithm>

namespace engine {

namespace {
// A focus that went away comes back on another widget only once the press key has rested
// this long, so a player still tapping at the game does not press what just appeared.
constexpr double AUTO_FOCUS_QUIET_SECONDS = 0.5;
// One arrow press moves a slider by this share of its range.
constexpr float SLIDER_STEP = 0.1f;

void press(Selectable& s) {
    if (auto* b = dynamic_cast<Button*>(&s))
        b->click();
    else if (auto* t = dynamic_cast<Toggle*>(&s))
        t->click();
    else if (auto* f = dynamic_cast<InputField*>(&s))
        f->isFocused = true;
}

// True when this object or an ancestor has a CanvasGroup with blocksRaycasts off, which takes the
// whole subtree out of the hit test. A nearer group with the flag on does not undo it.
bool blocked(const Transform& t) {
    for (const Transform* p = &t; p; p = p->parent())
        if (auto* g = p->gameObject().getComponent<CanvasGroup>(); g && !g->blocksRaycasts) return true;
    return false;
}

// Pre-order is draw order: later means on top.
void collect(Transform& t, Vec2 world, std::vector<Graphic*>& out) {
    GameObject& o = t.gameObject();
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        auto* r = g->rect();
        if (!r) continue;
        Vec2 centre, size;
        r->worldRect(centre, size);
        // Edges count as inside: a graphic 100 wide centred on x = 0 is hit at 50 but not at 51.
        // The climb through the ancestors comes last, so only graphics under the point pay for it.
        if (std::abs(world.x - centre.x) <= size.x * 0.5f && std::abs(world.y - centre.y) <= size.y * 0.5f && !blocked(t)) out.push_back(g);
    }
    // Children are tested even when the parent was missed, since they may reach outside its
    // rectangle.
    for (Transform* ch : t.children()) collect(*ch, world, out);
}
}  // namespace

Vec2 EventSystem::screenToWorld(Vec2 s) const {
    Camera* cam = engine_.mainCamera();
    const auto& screen = engine_.screen();
    if (!cam || screen.height <= 0) return {};
    // orthographicSize is half the view's height in world units. On a 540x960 screen with size 5,
    // one unit is 96 pixels. Screen y grows downwards and world y upwards, hence the minus below:
    // with the camera at the origin, (270, 0) gives (0, 5).
    float ppu = static_cast<float>(screen.height) / (2 * cam->orthographicSize);
    Vec3 c = cam->transform().position();
    return {c.x + (s.x - screen.width * 0.5f) / ppu, c.y - (s.y - screen.height * 0.5f) / ppu};
}

Vec2 EventSystem::worldToScreen(Vec2 w) const {
    Camera* cam = engine_.mainCamera();
    const auto& screen = engine_.screen();
    if (!cam) return {};
    float ppu = static_cast<float>(screen.height) / (2 * cam->orthographicSize);
    Vec3 c = cam->transform().position();
    return {(w.x - c.x) * ppu + screen.width * 0.5f, screen.height * 0.5f - (w.y - c.y) * ppu};
}

void EventSystem::raycastAll(Vec2 screenPoint, std::vector<Graphic*>& hits) const {
    hits.clear();
    Scene* scene = engine_.currentScene();
    if (!scene) return;
    Vec2 world = screenToWorld(screenPoint);
    std::vector<Canvas*> canvases;
    // Only canvases on parentless objects start a walk; starting from one nested under another as
    // well would list its graphics twice.
    for (auto& o : scene->objects())
        if (auto* c = o->getComponent<Canvas>(); c && !o->transform().parent() && o->activeInHierarchy()) canvases.push_back(c);
    // The stable sort keeps scene order between canvases of equal sortingOrder, so the later one
    // counts as on top.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) collect(c->transform(), world, hits);
    // Graphics were gathered bottom to top; callers rely on the front one being what the pointer
    // hits.
    std::reverse(hits.begin(), hits.end());
}

bool EventSystem::isPointerOverUI(Vec2 screenPoint) const {
    // scratch_ is shared with selectableAt, so its contents last only until the next hit test.
    raycastAll(screenPoint, scratch_);
    return !scratch_.empty();
}

GameObject* EventSystem::currentSelected() const {
    Scene* scene = engine_.currentScene();
    return scene && selectedId_ ? scene->byId(selectedId_) : nullptr;
}

void EventSystem::setSelected(GameObject* obj) { selectedId_ = obj ? obj->id() : 0; }

Selectable* EventSystem::selectableAt(Vec2 screenPoint) const {
    raycastAll(screenPoint, scratch_);
    if (scratch_.empty()) return nullptr;
    // The topmost graphic decides; its own or an ancestor's widget takes the press.
    for (Transform* t = &scratch_.front()->transform(); t; t = t->parent()) {
        // A disabled widget lets the search go on to its ancestors, but one that is merely not
        // interactable is still returned. Callers must check for that; meanwhile it shields
        // whatever lies behind it.
        for (auto& c : t->gameObject().components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) return s;
    }
    return nullptr;
}

void EventSystem::processPointer() {
    const Input& in = engine_.input();
    if (in.pointerDown()) {
        Selectable* s = selectableAt(in.pointerPosition());
        pressedId_ = s && s->isInteractable() ? s->gameObject().id() : 0;
        // Pressing empty space or a widget that is not interactable clears the selection.
        setSelected(s && s->isInteractable() ? &s->gameObject() : nullptr);
    }
    if (in.pointerUp() && pressedId_) {
        Selectable* s = selectableAt(in.pointerPosition());
        unsigned long long pressed = pressedId_;
        // Cleared before the widget is pressed, so every release ends the press, including one
        // that slid off the widget and clicks nothing.
        pressedId_ = 0;
        if (!s || s->gameObject().id() != pressed) return;
        press(*s);
    }
}

bool EventSystem::reachable(const Selectable& s) const {
    if (!s.isActiveAndEnabled() || !s.isInteractable()) return false;
    auto* rect = s.gameObject().getComponent<RectTransform>();
    if (!rect) return false;
    Vec2 centre, size;
    rect->worldRect(centre, size);
    const Vec2 at = worldToScreen(centre);
    const auto& screen = engine_.screen();
    if (at.x < 0 || at.y < 0 || at.x > static_cast<float>(screen.width) || at.y > static_cast<float>(screen.height)) return false;
    // Only the centre is tested: a widget half covered by a panel stays reachable as long as its
    // centre is free.
    return selectableAt(at) == &s;
}

void EventSystem::focusableWidgets(std::vector<Selectable*>& out) const {
    out.clear();
    Scene* scene = engine_.currentScene();
    if (!scene) return;
    for (auto& o : scene->objects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (auto* s = dynamic_cast<Selectable*>(c.get()); s && reachable(*s)) out.push_back(s);
    }
}

Selectable* EventSystem::focused() const {
    if (!focusVisible_) return nullptr;
    GameObject* o = currentSelected();
    Selectable* s = o ? o->getComponent<Selectable>() : nullptr;
    // A covered or disabled widget loses the focus without losing the selection, so the focus
    // returns if the widget becomes reachable again.
    return s && reachable(*s) ? s : nullptr;
}

navigation::Box EventSystem::screenBox(const Selectable& s) const {
    Vec2 centre, size;
    // The widget must have a RectTransform; the widgets passed in have gone through reachable,
    // which requires one.
    s.gameObject().getComponent<RectTransform>()->worldRect(centre, size);
    const Vec2 a = worldToScreen({centre.x - size.x * 0.5f, centre.y - size.y * 0.5f});
    const Vec2 b = worldToScreen({centre.x + size.x * 0.5f, centre.y + size.y * 0.5f});
    return {worldToScreen(centre), {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

Selectable* EventSystem::startingWidget() const {
    std::vector<Selectable*> widgets;
    focusableWidgets(widgets);
    std::vector<navigation::Box> boxes;
    for (Selectable* w : widgets) boxes.push_back(screenBox(*w));
    const auto& screen = engine_.screen();
    const int i = navigation::initial(boxes, {screen.width * 0.5f, screen.height * 0.5f});
    return i < 0 ? nullptr : widgets[static_cast<size_t>(i)];
}

void EventSystem::processNavigation() {
    Input& in = engine_.input();
    if (in.pointerDown()) {
        focusVisible_ = false;
        return;
    }
    const double now = engine_.time().realtimePrecise();
    // Measured before lastSubmit_ is overwritten; afterwards the gap would be zero on each press
    // and the quiet time below could not be met.
    const double sinceLastSubmit = now - lastSubmit_;
    if (in.submitDown()) lastSubmit_ = now;
    Selectable* current = focused();
    // Outside a game, a deliberate press with nothing focused shows where the focus is
    // rather than doing nothing; the next press presses it.
    if (in.submitDown() && !current && autoFocus_ && sinceLastSubmit >= AUTO_FOCUS_QUIET_SECONDS) {
        if (Selectable* s = startingWidget()) {
            focusVisible_ = true;
            setSelected(&s->gameObject());
            in.takeSubmit();
        }
        return;
    }
    const NavigationMove move = in.navigation();
    if (move != NavigationMove::None) {
        auto* slider = dynamic_cast<Slider*>(current);
        if (slider && (move == NavigationMove::Left || move == NavigationMove::Right)) {
            // A range of 0 to 10 moves by 1 per press. Left and right are used up by the slider,
            // while the other moves still carry the focus away from it.
            const float step = (slider->maxValue - slider->minValue) * SLIDER_STEP;
            slider->setValue(slider->value() + (move == NavigationMove::Right ? step : -step));
            return;
        }
        Selectable* next = nullptr;
        if (!current) {
            next = startingWidget();
        } else {
            std::vector<Selectable*> widgets;
            focusableWidgets(widgets);
            std::vector<navigation::Box> boxes;
            int from = -1;
            for (Selectable* w : widgets) {
                if (w == current) from = static_cast<int>(boxes.size());
                boxes.push_back(screenBox(*w));
            }
            // Boxes and widgets share indices, so the answer leads straight back to a widget. With
            // no neighbour that way, the focus stays put.
            const int to = navigation::neighbour(boxes, from, move);
            next = to >= 0 ? widgets[static_cast<size_t>(to)] : current;
        }
        focusVisible_ = true;
        if (next) setSelected(&next->gameObject());
        return;
    }
    // The focus was showing but its widget went away. After a press at 10.0 s, the new widget is
    // chosen from 10.5 s on, and it is selected without being pressed.
    if (focusVisible_ && !current && autoFocus_ && now - lastSubmit_ >= AUTO_FOCUS_QUIET_SECONDS) {
        if (Selectable* s = startingWidget()) setSelected(&s->gameObject());
        return;
    }
    if (in.submitDown() && current) {
        in.takeSubmit();
        press(*current);
    }
}

}  // namespace engine
