#include "engine/EventSystem.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/UI.h"
#include "engine/Widgets.h"

#include <algorithm>

namespace engine {

namespace {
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
        if (std::abs(world.x - centre.x) <= size.x * 0.5f && std::abs(world.y - centre.y) <= size.y * 0.5f && !blocked(t)) out.push_back(g);
    }
    for (Transform* ch : t.children()) collect(*ch, world, out);
}
}  // namespace

Vec2 EventSystem::screenToWorld(Vec2 s) const {
    Camera* cam = engine_.mainCamera();
    const auto& screen = engine_.screen();
    if (!cam || screen.height <= 0) return {};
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
    for (auto& o : scene->objects())
        if (auto* c = o->getComponent<Canvas>(); c && !o->transform().parent() && o->activeInHierarchy()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) collect(c->transform(), world, hits);
    std::reverse(hits.begin(), hits.end());
}

bool EventSystem::isPointerOverUI(Vec2 screenPoint) const {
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
        setSelected(s && s->isInteractable() ? &s->gameObject() : nullptr);
    }
    if (in.pointerUp() && pressedId_) {
        Selectable* s = selectableAt(in.pointerPosition());
        unsigned long long pressed = pressedId_;
        pressedId_ = 0;
        if (!s || s->gameObject().id() != pressed) return;
        if (auto* b = dynamic_cast<Button*>(s))
            b->click();
        else if (auto* t = dynamic_cast<Toggle*>(s))
            t->click();
        else if (auto* f = dynamic_cast<InputField*>(s))
            f->isFocused = true;
    }
}

}  // namespace engine
