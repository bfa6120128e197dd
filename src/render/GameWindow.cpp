/*
 * Runs the game's window from opening to teardown. Each batch of SDL events is turned into engine
 * input, with pointer positions converted from window coordinates to the game's rectangle, while
 * news for the application is collected in a WindowEvents. Drawing uses the viewport left by the
 * last update and skips frames that would look the same. open() must succeed before anything can
 * be polled or drawn, and pause, presentation and windowed-placement state carry over between
 * calls.
 */
#include "render/GameWindow.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "engine/Widgets.h"
#include "render/TextEntry.h"
#include "render/WindowRendererChoice.h"

#include <SDL.h>

#include <vector>

namespace render {

GameWindow::GameWindow() = default;

// open() can fail halfway, so each step checks what exists. The renderer goes before its window,
// and the window before the video system.
GameWindow::~GameWindow() {
    gamepads_.reset();
    scene_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GameWindow::open(const WindowOptions& o, std::string& error) {
    // Presenting must not wait for the display: the frame-rate component holds the pace.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Must precede the video start, since SDL reads the window class while starting its video
    // driver.
    applyClassHints(o);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("could not start the video system: ") + SDL_GetError();
        return false;
    }
    videoStarted_ = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // From here on the checked placement counts, not the requested one: it may be enlarged to the
    // minimum size or have lost a position that no display shows.
    const WindowPlacement p = visiblePlacement(o.placement);
    if (p.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = p.placed ? p.x : static_cast<int>(SDL_WINDOWPOS_CENTERED), y = p.placed ? p.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(o.title.c_str(), x, y, p.width, p.height, flags);
    if (!window_) {
        error = std::string("could not open the window: ") + SDL_GetError();
        return false;
    }
    // Kept even when opening in full screen, so placement() can still report the windowed place
    // and size.
    windowed_ = p;
    windowed_.fullscreen = false;
    SDL_SetWindowMinimumSize(window_, MIN_WIDTH, MIN_HEIGHT);
    applyIcon(o.iconFile);
    gamepads_ = std::make_unique<Gamepads>();
    WindowRenderer chosen = openWindowRenderer(window_);
    renderer_ = chosen.renderer;
    if (!renderer_) {
        error = std::string("could not draw into the window: ") + SDL_GetError();
        return false;
    }
    softwarePath_ = chosen.softwarePath;
    rendererDescription_ = chosen.description;
    // The member starts as true, but the hint above turned waiting off. Without this,
    // setVSync(true) would see no change and return early.
    vsync_ = false;
    scene_ = std::make_unique<SceneRenderer>(renderer_, softwarePath_);
    return true;
}

std::string GameWindow::rendererName() const {
    SDL_RendererInfo info;
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "";
}

void GameWindow::setVSync(bool on) {
    if (!renderer_ || on == vsync_) return;
    // The new state is stored only if SDL accepts it, so a refused request is tried again on the
    // next call.
    if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) vsync_ = on;
}

// The desktop full-screen flag includes the SDL_WINDOW_FULLSCREEN bit, so this one test covers
// both kinds.
bool GameWindow::fullscreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void GameWindow::toggleFullscreen() {
    if (!window_) return;
    // Must come before the switch: once the window is full screen, remembering does nothing.
    rememberWindowedPlacement();
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void GameWindow::updateViewport(engine::Engine& engine) {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_GetWindowSize(window_, &ww, &wh);
    // On a high-DPI screen a window 540 wide may have an output 1080 wide, giving 2. A window of
    // zero width falls back to 1 and avoids the division.
    pixelsPerPoint_ = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1.0f;
    viewport_ = fitViewport(ow, oh);
    // The game's screen is its rectangle, so raycasts and the canvas match what is drawn.
    engine.screen().width = viewport_.width;
    engine.screen().height = viewport_.height;
}

// Scales to output pixels first, because the viewport is measured in them: with a scale of 2, x =
// 270 becomes 540 before the viewport converts it.
engine::Vec2 GameWindow::toScreen(int x, int y) const {
    return viewport_.toScreen({static_cast<float>(x) * pixelsPerPoint_, static_cast<float>(y) * pixelsPerPoint_});
}

WindowEvents GameWindow::pollEvents(engine::Engine& engine) {
    WindowEvents out;
    if (!window_) return out;
    updateViewport(engine);
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, engine, out);
    // Updated again because the events may have changed the window's size, as F11 can; the first
    // update lets pointer events use the current scale.
    updateViewport(engine);
    return out;
}

void GameWindow::handle(const SDL_Event& e, engine::Engine& engine, WindowEvents& out) {
    auto& input = engine.input();
    // Key repeats are not new presses. F11 is left out so that it still switches full screen in a
    // paused game and does not report a press.
    const bool press = (e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym != SDLK_F11) || e.type == SDL_MOUSEBUTTONDOWN ||
                       e.type == SDL_CONTROLLERBUTTONDOWN;
    if (press) out.pressed = true;
    // A paused game hears nothing of the press that wakes it: it cannot throw a ball.
    if (paused_ && press) return;
    if (gamepads_ && gamepads_->handle(e, input, out)) return;
    switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: out.focusLost = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: out.focusGained = true; break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Done at once, not just after the batch, so that later pointer events in it
                    // are converted with the new size.
                    updateViewport(engine);
                    rememberWindowedPlacement();
                    break;
                case SDL_WINDOWEVENT_MOVED: rememberWindowedPlacement(); break;
                case SDL_WINDOWEVENT_EXPOSED: mustPresent_ = true; break;  // uncovered: what it shows may be gone
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                const engine::Vec2 at = toScreen(e.button.x, e.button.y);
                // A press outside the field being typed into ends the typing.
                if (engine::InputField* field = focusedField(engine.scene())) {
                    // Walks from the first hit up through its parents, so a press on a child of
                    // the field still counts as on the field. A press that hits nothing ends the
                    // typing too.
                    std::vector<engine::Graphic*> hits;
                    engine.events().raycastAll(at, hits);
                    bool onField = false;
                    if (!hits.empty())
                        for (const engine::Transform* t = &hits.front()->transform(); t && !onField; t = t->parent())
                            onField = &t->gameObject() == &field->gameObject();
                    if (!onField) finishTyping(*field);
                }
                // Comes after finishTyping, so the text entry is closed before the engine sees the
                // press.
                input.pressPointer(at);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) input.releasePointer(toScreen(e.button.x, e.button.y));
            break;
        // One notch up has wheel.y = 1 and scrolls by -0.25 pages.
        case SDL_MOUSEWHEEL:
            // Away from the player (up) shows rows further up.
            input.scroll(-static_cast<float>(e.wheel.y) * WHEEL_PAGES);
            break;
        case SDL_MOUSEMOTION: input.movePointer(toScreen(e.motion.x, e.motion.y)); break;
        case SDL_TEXTINPUT:
            if (engine::InputField* field = focusedField(engine.scene())) typeInto(*field, e.text.text);
            break;
        case SDL_KEYDOWN: handleKey(e, engine, out); break;
        default: break;
    }
}

void GameWindow::handleKey(const SDL_Event& e, engine::Engine& engine, WindowEvents& out) {
    auto& input = engine.input();
    const SDL_Keycode key = e.key.keysym.sym;
    const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
    if (key == SDLK_F11) {
        // Handled before the text field, so it works while typing. Ignoring repeats keeps a held
        // key from switching back and forth.
        if (!e.key.repeat) toggleFullscreen();
        return;
    }
    if (engine::InputField* field = focusedField(engine.scene())) {
        // Keys belong to the field while the player types; Tab goes on to the next widget.
        if (key == SDLK_BACKSPACE)
            eraseLast(*field);
        else if (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE)
            finishTyping(*field);
        else if (key == SDLK_TAB) {
            finishTyping(*field);
            input.navigate(shift ? engine::NavigationMove::Previous : engine::NavigationMove::Next);
        }
        // Returns for unhandled keys as well: typing "p" or a space must neither pause nor submit.
        // The characters themselves arrive as SDL_TEXTINPUT.
        return;
    }
    // A held arrow goes on moving; the press and the back key count once per press.
    switch (key) {
        case SDLK_UP: input.navigate(engine::NavigationMove::Up); return;
        case SDLK_DOWN: input.navigate(engine::NavigationMove::Down); return;
        case SDLK_LEFT: input.navigate(engine::NavigationMove::Left); return;
        case SDLK_RIGHT: input.navigate(engine::NavigationMove::Right); return;
        case SDLK_TAB: input.navigate(shift ? engine::NavigationMove::Previous : engine::NavigationMove::Next); return;
        case SDLK_PAGEDOWN: input.scroll(1); return;
        case SDLK_PAGEUP: input.scroll(-1); return;
        default: break;
    }
    // Keys handled above have already returned, so repeats work for them and stop here for the
    // rest.
    if (e.key.repeat) return;
    if (key == SDLK_PAUSE || key == SDLK_p)
        out.pauseRequested = true;
    else if (key == SDLK_SPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER)
        input.pressSubmit();
    else if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK)
        input.pressBack();
}

void GameWindow::drawAndPresent(engine::Engine& engine) {
    if (!renderer_) return;
    // A video's picture changes at the clip's frame rate: the display frames in between
    // would present the same pixels again.
    if (!mustPresent_ && paused_ == presentedPaused_ && scene_->video().wouldDrawTheSame(engine, viewport_)) return;
    // Both are updated only once a frame is certain to be drawn. Pausing or resuming thus forces
    // one new frame, even over a still video picture, to add or remove the veil.
    presentedPaused_ = paused_;
    mustPresent_ = false;
    // The window's surface is replaced when the window is resized: asked for every frame.
    if (softwarePath_) scene_->setSoftwareTarget(SDL_GetWindowSurface(window_));
    // The software target has to be set before this, and the veil drawn after it, so that it lies
    // over the finished scene.
    scene_->draw(engine, viewport_);
    if (paused_) drawPauseVeil();
    SDL_RenderPresent(renderer_);
    // Skipped frames return earlier and are not counted.
    ++presents_;
}

}  // namespace render
