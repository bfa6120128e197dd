#include "app/browser/PageHooks.h"

#include "app/Application.h"
#include "app/AutoplayBot.h"
#include "engine/EventSystem.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"

#include <emscripten.h>

#include <memory>
#include <string>

namespace {
Application* attached = nullptr;
std::unique_ptr<AutoplayBot> oracle;  // only its prediction is used; it never taps
std::string answer;
}  // namespace

namespace web {
void attachPageHooks(Application& app) {
    attached = &app;
    oracle = std::make_unique<AutoplayBot>(app.engine(), 0.0);
}
}  // namespace web

extern "C" {

/// The game's state as JSON (Settings, the controller's flags, the overlays shown).
EMSCRIPTEN_KEEPALIVE const char* vantro_state() {
    answer = attached ? attached->dumpState().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) : "{}";
    return answer.c_str();
}

/// "x,y": the middle of the active element `name` in the game's screen pixels, "" if none.
EMSCRIPTEN_KEEPALIVE const char* vantro_locate(const char* name) {
    answer.clear();
    if (!attached || !name) return answer.c_str();
    engine::Engine& e = attached->engine();
    engine::GameObject* obj = e.scene().find(name);
    auto* r = obj ? obj->getComponent<engine::RectTransform>() : nullptr;
    if (!r) return answer.c_str();
    engine::Vec2 centre, size;
    r->worldRect(centre, size);
    const engine::Vec2 at = e.events().worldToScreen(centre);
    answer = std::to_string(at.x) + "," + std::to_string(at.y);
    return answer.c_str();
}

/// 1 when a tap read `leadSeconds` from now (the next frame) would drop the ball on its
/// own colour with `marginDeg` to spare.
EMSCRIPTEN_KEEPALIVE int vantro_tap_would_score(float marginDeg, float leadSeconds) {
    return oracle && oracle->tapWouldScore(marginDeg, leadSeconds) ? 1 : 0;
}

/// The same for another colour.
EMSCRIPTEN_KEEPALIVE int vantro_tap_would_miss(float marginDeg, float leadSeconds) {
    return oracle && oracle->tapWouldMiss(marginDeg, leadSeconds) ? 1 : 0;
}

}  // extern "C"
