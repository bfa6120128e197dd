// How the window behaves on a desktop: a paused game hears nothing of the press that wakes
// it, the window comes back where it was, and a damaged or unreachable place is not used.
#include "WindowFixture.h"
#include "app/Application.h"
#include "app/WindowLoop.h"
#include "app/WindowPause.h"
#include "app/WindowPlacementFile.h"
#include "app/scene/Scenes.h"

#include "harness/TempFolder.h"

#include <filesystem>
#include <fstream>

// Covers the window's pause and its remembered place, first piece by piece and then through
// runWindow. GameWindow reports pause requests and presses and keeps input from a paused game;
// WindowPause decides when a requested pause may begin, working on times passed in rather than on
// a clock. The windowfile functions carry a placement from one window to the next through a file.
// The last test checks throwInFlight, which tells whether a ball is still on its way.
TEST_F(WindowOnGame, PauseAndPAskForAPause) {
    for (SDL_Keycode k : {SDLK_PAUSE, SDLK_p}) {
        key(k);
        EXPECT_TRUE(poll().pauseRequested) << SDL_GetKeyName(k);
    }
    key(SDLK_SPACE);
    EXPECT_FALSE(poll().pauseRequested);
}

TEST_F(WindowOnGame, APausedWindowTakesPressesOnlyToResume) {
    window.setPaused(true);
    key(SDLK_SPACE);
    // Both kinds of press are sent in one poll, since a key and a mouse button must each be
    // withheld from the game while still being reported as a press.
    mouse(SDL_MOUSEBUTTONDOWN, {270, 480});
    const render::WindowEvents ev = poll();
    EXPECT_TRUE(ev.pressed);
    EXPECT_FALSE(h.engine().input().spaceDown()) << "the waking press must not throw";
    EXPECT_FALSE(h.engine().input().pointerHeld());
    window.setPaused(false);
    // The same key again, now unpaused: it gets through, so it was the pause that held it back
    // before.
    key(SDLK_SPACE);
    poll();
    EXPECT_TRUE(h.engine().input().spaceDown());
}

TEST(WindowPause, APauseWaitsForTheThrownBallToLandThenAPressResumes) {
    WindowPause p;
    EXPECT_FALSE(p.update(0, false));
    EXPECT_FALSE(p.press()) << "a press while playing is the game's";
    // Requested at 10 with a ball in the air, the pause is only pending at 10.2. It begins at
    // 10.5, when the ball is down, and then lasts until press() ends it, however late that is.
    p.request(10);
    EXPECT_FALSE(p.update(10.2, true)) << "the ball is still falling";
    EXPECT_TRUE(p.pending());
    EXPECT_TRUE(p.update(10.5, false)) << "landed: now the game stops";
    EXPECT_TRUE(p.update(30, false));
    // The return value tells whose press it was: true means it was used up by resuming, false that
    // it belongs to the game.
    EXPECT_TRUE(p.press());
    EXPECT_FALSE(p.update(30.1, false));
}

TEST(WindowPause, AThrowThatNeverEndsDoesNotHoldThePauseOff) {
    WindowPause p;
    p.request(0);
    EXPECT_FALSE(p.update(WindowPause::LONGEST_THROW_WAIT - 0.1, true));
    // The limit itself is included: with the request at 0, the pause begins at exactly
    // LONGEST_THROW_WAIT even though the throw is still reported as in flight.
    EXPECT_TRUE(p.update(WindowPause::LONGEST_THROW_WAIT, true));
}

TEST(WindowPlacement, TheWindowOpensWhereItWasLeft) {
    const TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string file = windowfile::pathIn(dir.string());
    render::WindowPlacement before;
    {
        render::GameWindow w;
        render::WindowOptions o;
        // In order: placed, x, y, width, height, fullscreen.
        o.placement = {true, 30, 40, 500, 700, false};
        std::string error;
        ASSERT_TRUE(w.open(o, error)) << error;
        before = w.placement();
        EXPECT_EQ(before.width, 500);
        EXPECT_EQ(before.height, 700);
        EXPECT_EQ(before.x, 30);
        EXPECT_EQ(before.y, 40);
        w.toggleFullscreen();
        const render::WindowPlacement full = w.placement();
        EXPECT_TRUE(full.fullscreen);
        EXPECT_EQ(full.width, 500) << "full screen keeps the windowed size for later";
        // Saved while in full screen, so the file must hold both the flag and the 500x700 to
        // return to.
        ASSERT_TRUE(windowfile::save(file, full));
    }
    const render::WindowPlacement read = windowfile::load(file);
    EXPECT_TRUE(read.placed);
    EXPECT_TRUE(read.fullscreen);
    EXPECT_EQ(read.x, 30);
    EXPECT_EQ(read.width, 500);
    EXPECT_EQ(read.height, 700);
}

TEST(WindowPlacement, ADamagedFileOrAPlaceOffEveryDisplayGivesTheDefaultWindow) {
    const TempFolder folder;
    const std::filesystem::path dir = folder.path();
    const std::string file = windowfile::pathIn(dir.string());
    // In turn: an empty file, one cut short, the wrong kind of JSON value, a negative width, a
    // height far beyond an int, and a number given as a string. Each must load as not placed.
    for (const char* text : {"", "{", "[]", R"({"x":1,"y":2,"width":-5,"height":700,"fullscreen":false})",
                             R"({"x":1,"y":2,"width":500,"height":1e30,"fullscreen":false})",
                             R"({"x":"1","y":2,"width":500,"height":700,"fullscreen":false})"}) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // load reads it.
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FALSE(windowfile::load(file).placed) << text;
    }
    EXPECT_FALSE(windowfile::load((dir / "none.json").string()).placed);

    render::GameWindow w;
    render::WindowOptions o;
    // The size is usable and only the position is out of reach, so open must still succeed.
    o.placement = {true, 50000, 50000, 500, 700, false};
    std::string error;
    ASSERT_TRUE(w.open(o, error)) << error;
    SDL_Rect display;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    const render::WindowPlacement p = w.placement();
    EXPECT_LT(p.x, display.x + display.w) << "an unplugged display's place is not used";
}

TEST_F(WindowOnGame, APausedGameIsShownUnderAVeilWithThePauseSign) {
    h.step(30);
    SDL_Renderer* renderer = SDL_GetRenderer(SDL_GetWindowFromID(1));
    ASSERT_NE(renderer, nullptr);
    auto pixelAt = [&](int x, int y) {
        Uint32 p = 0;
        SDL_Rect r{x, y, 1, 1};
        // The last argument is the row pitch: one ARGB8888 pixel is 4 bytes.
        SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return p;
    };
    // Sums red, green and blue and ignores alpha, giving 0 for black up to 765 for white; above
    // 600 is close to white.
    auto brightness = [](Uint32 p) { return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255); };
    // 270 - 33 = 237 across and 480 down.
    const int barX = 540 / 2 - 540 / 16, barY = 960 / 2;  // the left bar of the sign
    window.drawAndPresent(h.engine());
    const Uint32 playing = pixelAt(60, 200);
    window.setPaused(true);
    // The game takes no step between the two draws, so a difference at the same pixel comes from
    // the pause alone.
    window.drawAndPresent(h.engine());
    EXPECT_LT(brightness(pixelAt(60, 200)), brightness(playing)) << "the frame is dimmed";
    EXPECT_GT(brightness(pixelAt(barX, barY)), 600) << "the pause sign is white";
    // Set this variable to a file path to keep the paused frame as a bitmap for looking at.
    if (const char* keep = std::getenv("VANTRO_KEEP_SHOT")) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch);
        SDL_SaveBMP(s, keep);
        SDL_FreeSurface(s);
    }
}

TEST(WindowLoop, LosingTheFocusFreezesTheGameAndTheWindowsPlaceIsKeptAtTheEnd) {
    const TempFolder folder;
    const std::filesystem::path dir = folder.path();
    Options o;
    // Bounds the loop, which has to end here without a press to resume the game.
    o.frames = 10;
    o.prefsDir = (dir / "prefs").string();
    o.date = "2025-03-12";
    Application app(o);
    std::string error;
    ASSERT_TRUE(app.start(error)) << error;
    // The desktop's word arrives before the first frame: the game never takes a step.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    // Pushing needs SDL's event queue, which is why the events subsystem is started before
    // runWindow. SDL counts these starts, so the one above is paired with the quit at the end of
    // the test.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    EXPECT_EQ(runWindow(app, error), 0) << error;
    EXPECT_EQ(app.engine().time().frameCount(), 0) << "a paused game does not advance";
    const render::WindowPlacement kept = windowfile::load(windowfile::pathIn(app.dataFolder()));
    EXPECT_TRUE(kept.placed) << "the window's place is written when the game ends";
    // The preferences folder is new and holds no earlier placement, so this is the default width.
    EXPECT_EQ(kept.width, 540);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(WindowOnGame, AThrowIsInFlightFromTheTapUntilTheBallLands) {
    h.game().restartInFreeplayMode();
    ASSERT_TRUE(h.runUntil([&] { return h.ballWaiting(); }, 3));
    EXPECT_FALSE(throwInFlight(h.engine())) << "a waiting ball is no throw";
    h.aim(true);
    h.tap();
    // Gives the game frames in which to act on the tap before the flight is checked.
    h.step(2);
    EXPECT_TRUE(throwInFlight(h.engine()));
    ASSERT_TRUE(h.runUntil([&] { return h.game().scoreValue == 1; }, 3));
    // Scoring is not yet the end of the throw, so the landing gets a wait of its own.
    ASSERT_TRUE(h.runUntil([&] { return !throwInFlight(h.engine()); }, 1)) << "landed: a pause may begin";
}
