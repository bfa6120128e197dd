/*
 * Smooths the unscaled frame time in update and turns it into text when the GUI is drawn, lowering
 * the shared record on the way.
 */
#include "app/startup/HUDFPS.h"

#include "app/startup/ApplicationSettings.h"
#include "engine/Engine.h"

#include <cmath>
#include <cstdio>

float HUDFPS::lowestfps() const { return ApplicationSettings::of(engine()).lowestfps; }

// Moves a tenth of the way to the newest frame: 0.020 s followed by a 0.010 s frame gives 0.019 s.
void HUDFPS::update() { deltaTime += (engine().time().unscaledDeltaTime() - deltaTime) * 0.1f; }

std::string HUDFPS::label() {
    auto& settings = ApplicationSettings::of(engine());
    // Before the first update deltaTime is 0; infinity cannot lower the record, and the text then
    // shows 0 fps.
    const float fps = deltaTime > 0 ? 1.0f / deltaTime : INFINITY;
    if (fps < settings.lowestfps) settings.lowestfps = fps;
    char line[96];
    std::snprintf(line, sizeof line, "%.1f ms (%.0f fps & lowest %.0f)", deltaTime * 1000.0f, std::isfinite(fps) ? fps : 0.0f,
                  settings.lowestfps);
    return line;
}

void HUDFPS::onGUI(engine::GuiPainter& painter) {
    const int w = painter.screenWidth(), h = painter.screenHeight();
    const int size = h / 50;
    painter.label({0, 0, static_cast<float>(w), static_cast<float>(size)}, label(), engine::Color::white(), size);
}
