// The headless frame loop: fixed 1/60 s frames as fast as the machine allows.
#pragma once

class Application;

/// Runs until --frames/--seconds, the end of the script, or SIGINT/SIGTERM; saves, writes
/// --dump-state and returns the exit status.
int runHeadless(Application& app);
