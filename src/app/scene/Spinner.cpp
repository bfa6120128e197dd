/*
 * Builds the waiting panel in one call: a translucent backdrop holding a card, a turning wheel
 * with its text, and an abort button. The abort press goes to the SpinnerController on the panel,
 * which also gets pointers to the game controller and to the button. Panel and button both end up
 * inactive, so each has to be activated separately.
 */
#include "app/scene/Spinner.h"

#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "game/scene/Label.h"
#include "themes/Constants.h"
#include "ui/SpinnerController.h"

using namespace uibuild;

namespace {
// Turns the spinner graphic while it is shown.
class SpinWhileShown : public engine::Component {
public:
    // At 270 degrees a second a full turn takes 360 / 270, about 1.33 seconds; the sign sets the
    // direction.
    float degreesPerSecond = -270;

protected:
    // Scaling by deltaTime keeps the speed independent of the frame rate: a frame of 1/60 second
    // adds -4.5 degrees.
    void update() override { transform().rotate({0, 0, 1}, degreesPerSecond * engine().time().deltaTime()); }
};
}  // namespace

void buildSpinner(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c) {
    auto& spinner = backdrop(s, "Spinner", canvas, engine::Color::rgba8(0, 0, 0, 150));
    auto& controller = spinner.addComponent<SpinnerController>();
    controller.gameController = &c;

    // A card of its own under the graphic, its text and the abort button: the dimmer alone
    // lets the screen behind show through them.
    auto& card = image(s, "SpinnerCard", spinner, {0, -65}, {520, 470}, "Sprites/white_panel");
    card.color = engine::Color::rgba8(32, 36, 60);

    // The wheel and the text are siblings under this graphic, and the turning component sits on
    // the wheel, so the text stays upright.
    auto& graphic = rect(s, "SpinnerGraphic", spinner, {0, 60}, {160, 160});
    graphic.addComponent<engine::CanvasGroup>();
    auto& wheel = image(s, "SpinnerWheel", graphic, {0, 0}, {140, 140}, "Sprites/continue");
    wheel.raycastTarget = false;
    wheel.gameObject().addComponent<SpinWhileShown>();
    label(s, c, graphic, "SpinnerText", {0, -130}, 36, "GUI.SPINNER.PLEASEWAIT", {500, 60});

    auto& abort = button(s, "AbortBTN", spinner, {0, -210}, {260, 80}, "Sprites/menu_button");
    abort.gameObject().getComponent<engine::Image>()->color = Constants::colorForGrayedBTN;
    label(s, c, abort.gameObject(), "AbortBTNText", {0, 0}, 32, "GUI.SPINNER.ABORT", {250, 70});
    abort.addListener([&controller] { controller.OnAbortBTNClick(); });
    controller.AbortBTN = &abort.gameObject();
    abort.gameObject().setActive(false);

    spinner.setActive(false);
    c.mySpinner = &spinner;
}
