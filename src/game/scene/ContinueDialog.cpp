#include "game/scene/ContinueDialog.h"

#include "game/scene/UiBuild.h"
#include "engine/Engine.h"
#include "game/ContinueController.h"
#include "game/GameControllerScript.h"
#include "l10n/LocalizedLabel.h"
#include "themes/Constants.h"

using namespace uibuild;

namespace {
constexpr engine::Vec2 OPTION_SIZE{560, 150};

struct Builder {
    engine::Scene& s;
    GameControllerScript& c;

    engine::Text& label(engine::GameObject& parent, const std::string& name, engine::Vec2 at, int size, const std::string& key,
                        engine::Vec2 box = {540, 60}) {
        engine::Text& t = text(s, name, parent, at, size, "", box);
        if (c.translator) LocalizedLabel::bind(t.gameObject(), *c.translator, key);
        return t;
    }

    // An option: a button with its caption and a "ContinueCostInfo" line.
    engine::Button& option(engine::GameObject& parent, const std::string& name, float y, const std::string& captionKey,
                           const std::string& sprite, std::function<void(engine::GameObject&)> costInfo) {
        auto& b = button(s, name, parent, {0, y}, OPTION_SIZE, "Sprites/menu_button");
        image(s, name + "Icon", b.gameObject(), {-210, 0}, {90, 90}, sprite).raycastTarget = false;
        label(b.gameObject(), name + "Caption", {40, 30}, 40, captionKey, {420, 60}).bold = true;
        auto& info = rect(s, "ContinueCostInfo", b.gameObject(), {40, -35}, {420, 50});
        costInfo(info);
        return b;
    }

    // The grey cover over an option; a sibling drawn after it, so it takes the presses.
    engine::GameObject& disabledCover(engine::GameObject& parent, const std::string& name, float y) {
        auto& cover = image(s, name, parent, {0, y}, OPTION_SIZE);
        cover.color = engine::Color::rgba8(20, 20, 30, 200);
        return cover.gameObject();
    }

    engine::Button& smallButton(engine::GameObject& parent, const std::string& name, engine::Vec2 at, const std::string& key) {
        auto& b = button(s, name, parent, at, {220, 60}, "Sprites/menu_button");
        b.gameObject().getComponent<engine::Image>()->color = Constants::colorForHighlightenBTN;
        label(b.gameObject(), name + "Text", {0, 0}, 28, key, {210, 56});
        return b;
    }
};
}  // namespace

void buildContinueDialog(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c) {
    Builder b{s, c};
    auto& dialog = backdrop(s, "ContinueDialog", canvas, engine::Color::rgba8(0, 0, 0, 0));
    auto& cc = dialog.addComponent<ContinueController>();
    cc.gameController = &c;

    b.label(dialog, "ContinueTitle", {0, 330}, 56, "GUI.CONTINUE.TITLE", {640, 90}).bold = true;

    cc.creditsContinue =
        &b.option(dialog, "creditsContinue", 170, "GUI.CONTINUE.CREDITS", "Sprites/continue", [&](engine::GameObject& info) {
              b.label(info, "creditsCost", {0, 0}, 30, "GUI.CONTINUE.CREDITS.COST", {420, 50});
          }).gameObject();
    cc.gemsContinue = &b.option(dialog, "gemsContinue", 0, "GUI.CONTINUE.GEMS", "Sprites/gem", [&](engine::GameObject& info) {
                            text(s, "gemsCost", info, {0, 0}, 30, std::to_string(ContinueController::GEMS_PRICE), {420, 50});
                        }).gameObject();
    cc.videoAdContinue =
        &b.option(dialog, "videoAdContinue", -170, "GUI.CONTINUE.VIDEO", "Sprites/earnonads", [&](engine::GameObject& info) {
              b.label(info, "videoCost", {0, 0}, 30, "GUI.CONTINUE.VIDEO.COST", {420, 50});
          }).gameObject();
    cc.creditsContinue->getComponent<engine::Button>()->addListener([&cc] { cc.OnContinueWith("credits"); });
    cc.gemsContinue->getComponent<engine::Button>()->addListener([&cc] { cc.OnContinueWith("gems"); });
    cc.videoAdContinue->getComponent<engine::Button>()->addListener([&cc] { cc.OnContinueWith("videoad"); });

    // Its first two children are the hints to the store's pack of ten continues.
    auto& creditsOff = b.disabledCover(dialog, "creditsContinueDisabled", 170);
    b.label(creditsOff, "creditsHint1", {-100, 30}, 28, "GUI.CONTINUE.CREDITS.HINT1", {340, 50});
    b.label(creditsOff, "creditsHint2", {-100, -30}, 28, "GUI.CONTINUE.CREDITS.HINT2", {340, 50});
    b.label(creditsOff, "creditsNone", {-100, 0}, 32, "GUI.CONTINUE.CREDITS.NONE", {340, 50});
    b.smallButton(creditsOff, "creditsBuyBTN", {160, 0}, "GUI.CONTINUE.BUYCREDITS").addListener([&cc] { cc.OnBuyClick("credits"); });
    cc.creditsContinueDisabled = &creditsOff;

    auto& gemsOff = b.disabledCover(dialog, "gemsContinueDisabled", 0);
    b.label(gemsOff, "gemsNone", {-100, 0}, 32, "GUI.CONTINUE.GEMS.NONE", {340, 50});
    b.smallButton(gemsOff, "gemsBuyBTN", {160, 0}, "GUI.CONTINUE.BUYGEMS").addListener([&cc] { cc.OnBuyClick("gems"); });
    cc.gemsContinueDisabled = &gemsOff;

    // The video option is covered until a video is ready; the cover's first child tells of
    // a missing network, its second of a network without a video, on the option's second
    // line, under its dimmed caption.
    auto& videoOff = b.disabledCover(dialog, "videoAdContinueDisabled", -170);
    b.label(videoOff, "videoNoNetwork", {40, -35}, 30, "GUI.CONTINUE.VIDEO.NONETWORK", {420, 50});
    b.label(videoOff, "videoNotReady", {40, -35}, 30, "GUI.CONTINUE.VIDEO.NOTREADY", {420, 50});
    cc.videoAdContinueDisabled = &videoOff;

    auto& cancel = button(s, "iosCancelButton", dialog, {0, -330}, {120, 120}, "Sprites/icon_close");
    cancel.addListener([&cc] { cc.hideContinue(true); });
    cc.iosCancelButton = &cancel.gameObject();
    cancel.gameObject().setActive(false);

    dialog.setActive(false);
    c.continueDialog = &dialog;

    if (c.continueTextButton) {
        engine::Text& tapText = text(s, "continueTextButtonText", *c.continueTextButton, {0, 0}, 30, "", {250, 70});
        if (c.translator) LocalizedLabel::bind(tapText.gameObject(), *c.translator, "GUI.CONTINUE.TAPTOCONTINUE");
    }
    // The continues icon asks for a video continue.
    if (c.continueImage) c.continueImage->gameObject().addComponent<engine::Button>().addListener([&c] { c.continueBonusClick(); });
}
