#include "app/scene/ModalDialog.h"

#include "app/scene/SceneScreens.h"
#include "game/scene/UiBuild.h"
#include "engine/Engine.h"
#include "game/GameControllerScript.h"
#include "themes/Constants.h"
#include "game/scene/ButtonLook.h"
#include "ui/ModalController.h"

using namespace uibuild;

namespace {
// Canvas (0, 0) is world (0, 1.5) at 100 reference pixels a unit: the panel rests at world
// y 3.6 and waits at world x 6.8.
constexpr engine::Vec2 PANEL_PARKED{680, 210};

engine::Button& dialogButton(engine::Scene& s, const std::string& name, engine::GameObject& panel, float x) {
    // Captions stay on one line in every language ("UDOSTĘPNIJ", "COMPARTILHAR").
    auto& b = button(s, name, panel, {x, -150}, {270, 96}, buttonlook::PLAIN_SPRITE);
    engine::Text& caption = text(s, name + "Text", b.gameObject(), {0, 0}, 34, "", {250, 90});
    caption.bold = true;
    caption.shrinkToFit = true;
    caption.oneLine = true;
    return b;
}
}  // namespace

void buildModalDialog(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c) {
    auto& dim = backdrop(s, "ModalBackdrop", canvas, engine::Color::rgba8(0, 0, 0, 150));

    auto& panelImage = image(s, "ModalDialogYesNo", dim, PANEL_PARKED, {640, 480}, "Sprites/white_panel");
    panelImage.color = engine::Color::rgba8(40, 44, 70);  // opaque: nothing under the question reads through
    engine::GameObject& panel = panelImage.gameObject();
    auto& modal = panel.addComponent<ModalController>();
    modal.modalDialogYesNo = &panel;
    modal.gameController = &c;
    modal.modalDialogYesNoText = &text(s, "ModalDialogYesNoText", panel, {0, 60}, 38, "", {580, 260});

    dialogButton(s, "YesBTN", panel, -150).addListener([&modal] { modal.buttonClicked("YES"); });
    dialogButton(s, "NoBTN", panel, 150).addListener([&modal] { modal.buttonClicked("NO"); });

    dim.setActive(false);
    SceneScreens::of(c).dialog = &modal;
}
