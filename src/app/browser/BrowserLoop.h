// The page owns the frame loop: one game frame per animation callback, timed by the
// browser's clock. Hiding the page pauses the game and saves; showing it resumes.
#pragma once
#include <memory>
#include <string>

class Application;

namespace web {

/// Opens the game's canvas and hands the frames to the browser; returns at once. `app`
/// must live as long as the page. False with `error` when the canvas could not be opened.
bool startBrowserLoop(Application& app, std::string& error);

}  // namespace web
