// The real game scene in a real window on the dummy video driver, and SDL events pushed into
// it as the desktop would send them.
#pragma once
#include "engine/UI.h"
#include "engine/Widgets.h"
#include "harness/SceneHarness.h"
#include "render/GameWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

struct WindowOnGame : ::testing::Test {
    SceneHarness h;
    render::GameWindow window;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(window.open({}, error)) << error;
        window.pollEvents(h.engine());
    }
    void mouse(Uint32 type, engine::Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&e);
    }
    void key(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    /// A key pressed in the window, then one frame of the game.
    void keyAndStep(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
        key(k, mod);
        poll();
        h.step();
    }
    void type(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    render::WindowEvents poll() { return window.pollEvents(h.engine()); }
    /// A text field on the game's canvas, 300x80 reference pixels at `at`.
    engine::InputField& addField(const std::string& name, engine::Vec2 at) {
        auto& o = h.scene().create(name, h.scene().find("Canvas"));
        auto& rt = o.addComponent<engine::RectTransform>();
        rt.setSizeDelta({300, 80});
        rt.setAnchoredPosition(at);
        o.addComponent<engine::Image>();
        return o.addComponent<engine::InputField>();
    }
    engine::Vec2 screenCentreOf(engine::GameObject& o) {
        engine::Vec2 centre, size;
        o.getComponent<engine::RectTransform>()->worldRect(centre, size);
        return h.engine().events().worldToScreen(centre);
    }
};
