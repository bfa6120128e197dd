// What the page's own scripts (and the browser tests) may ask the running game: its state as
// the headless --dump-state writes it, where a named element is on the canvas, and whether
// a tap now would score. Read-only: nothing here changes the game.
#pragma once

class Application;

namespace web {

/// Makes `app` the game the hooks answer about.
void attachPageHooks(Application& app);

}  // namespace web
