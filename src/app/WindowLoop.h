// The windowed frame loop: SDL events in, one frame of real time, draw, then wait for the
// frame rate the run holds. Focus lost and regained are the application's pause and resume,
// closing the window is its quit.
#pragma once
#include <string>

class Application;

/// True when this process can reach a display (X11 or Wayland).
bool displayAvailable();

/// Opens the window and runs until it is closed (or --frames/--seconds); returns the exit
/// status. Returns -1 with `error` set, before anything ran, when no window could be opened.
int runWindow(Application& app, std::string& error);
