#include "game/scene/ContinueDialog.h"

#include "engine/Engine.h"
#include "game/ContinueController.h"
#include "game/GameControllerScript.h"
#include "game/scene/ButtonLook.h"
#include "game/scene/Label.h"
#include "themes/Constants.h"

using namespace uibuild;

namespace {
// Reference pixels. Each option is a card: its icon on the left, its caption on the top row
// and on the bottom row what it costs, or, when it cannot be taken, why and where to get it.
constexpr engine::Vec2 OPTION_SIZE{560, 170};
constexpr float OPTION_GAP = 185;
constexpr engine::Vec2 ICON_AT{-210, 0};
constexpr engine::Vec2 CAPTION_AT{45, 36}, CAPTION_BOX{430, 56};
constexpr engine::Vec2 BOTTOM_AT{45, -34}, BOTTOM_BOX{430, 64};
constexpr engine::Vec2 NOTICE_AT{-40, -34}, NOTICE_BOX{260, 64};
constexpr engine::Vec2 BUY_AT{185, -34}, BUY_SIZE{170, 60};
constexpr engine::Color DIM_CAPTION = engine::Color::rgba8(170, 172, 186);

struct Builder {
    engine::Scene& s;
    GameControllerScript& c;

    // An option: a button with its icon, caption and a "ContinueCostInfo" row.
    engine::Button& option(engine::GameObject& parent, const std::string& name, float y, const std::string& captionKey,
                           const std::string& sprite, std::function<void(engine::GameObject&)> costInfo) {
        auto& b = button(s, name, parent, {0, y}, OPTION_SIZE, "Sprites/menu_button");
        image(s, name + "Icon", b.gameObject(), ICON_AT, {90, 90}, sprite).raycastTarget = false;
        label(s, c, b.gameObject(), name + "Caption", CAPTION_AT, 38, captionKey, CAPTION_BOX).bold = true;
        auto& info = rect(s, "ContinueCostInfo", b.gameObject(), BOTTOM_AT, BOTTOM_BOX);
        costInfo(info);
        return b;
    }

    // The cover of an option that cannot be taken: opaque, over the option, a sibling drawn
    // after it so it takes the presses. Its own children come first (the controller reads
    // them by place); `finish` then adds the option's icon and caption, greyed.
    engine::GameObject& disabledCover(engine::GameObject& parent, const std::string& name, float y) {
        auto& cover = image(s, name, parent, {0, y}, OPTION_SIZE, "Sprites/white_panel");
        cover.color = engine::Color::rgba8(50, 52, 68);
        return cover.gameObject();
    }
    void finishCover(engine::GameObject& cover, const std::string& sprite, const std::string& captionKey) {
        auto& icon = image(s, cover.name() + "Icon", cover, ICON_AT, {90, 90}, sprite);
        icon.color = engine::Color::rgba8(255, 255, 255, 90);
        icon.raycastTarget = false;
        auto& caption = label(s, c, cover, cover.name() + "Caption", CAPTION_AT, 38, captionKey, CAPTION_BOX);
        caption.bold = true;
        caption.color = DIM_CAPTION;
    }

    engine::Text& notice(engine::GameObject& parent, const std::string& name, engine::Vec2 at, int size, const std::string& key,
                         engine::Vec2 box) {
        engine::Text& t = label(s, c, parent, name, at, size, key, box);
        t.color = engine::Color::rgba8(255, 214, 120);
        return t;
    }

    engine::Button& buyButton(engine::GameObject& parent, const std::string& name, const std::string& key) {
        auto& b = button(s, name, parent, BUY_AT, BUY_SIZE);
        engine::Text& caption = label(s, c, b.gameObject(), name + "Text", {0, 0}, 26, key, {156, 54});
        caption.bold = true;
        buttonlook::show(*b.gameObject().getComponent<engine::Image>(), &caption, true);
        return b;
    }
};
}  // namespace

void buildContinueDialog(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c) {
    Builder b{s, c};
    auto& dialog = backdrop(s, "ContinueDialog", canvas, engine::Color::rgba8(0, 0, 0, 0));
    auto& cc = dialog.addComponent<ContinueController>();
    cc.gameController = &c;

    // The dialog's own card: nothing of the game behind shows through its options.
    auto& card = image(s, "ContinueCard", dialog, {0, 50}, {640, 760}, "Sprites/white_panel");
    card.color = engine::Color::rgba8(32, 36, 60);
    label(s, c, dialog, "ContinueTitle", {0, 370}, 52, "GUI.CONTINUE.TITLE", {480, 80}).bold = true;

    const float top = 205;
    cc.creditsContinue =
        &b.option(dialog, "creditsContinue", top, "GUI.CONTINUE.CREDITS", "Sprites/continue", [&](engine::GameObject& info) {
              label(s, c, info, "creditsCost", {0, 0}, 30, "GUI.CONTINUE.CREDITS.COST", BOTTOM_BOX);
          }).gameObject();
    cc.gemsContinue =
        &b.option(dialog, "gemsContinue", top - OPTION_GAP, "GUI.CONTINUE.GEMS", "Sprites/gem", [&](engine::GameObject& info) {
              text(s, "gemsCost", info, {0, 0}, 30, std::to_string(ContinueController::GEMS_PRICE), BOTTOM_BOX);
          }).gameObject();
    cc.videoAdContinue = &b.option(dialog, "videoAdContinue", top - 2 * OPTION_GAP, "GUI.CONTINUE.VIDEO", "Sprites/earnonads",
                                   [&](engine::GameObject& info) {
                                       label(s, c, info, "videoCost", {0, 0}, 30, "GUI.CONTINUE.VIDEO.COST", BOTTOM_BOX);
                                   })
                              .gameObject();
    cc.creditsContinue->getComponent<engine::Button>()->addListener([&cc] { cc.OnContinueWith("credits"); });
    cc.gemsContinue->getComponent<engine::Button>()->addListener([&cc] { cc.OnContinueWith("gems"); });
    cc.videoAdContinue->getComponent<engine::Button>()->addListener([&cc] { cc.OnContinueWith("videoad"); });

    // Its first two children are the hints to the store's pack of ten continues, shown in
    // place of the notice.
    auto& creditsOff = b.disabledCover(dialog, "creditsContinueDisabled", top);
    b.notice(creditsOff, "creditsHint1", NOTICE_AT + engine::Vec2{0, 16}, 24, "GUI.CONTINUE.CREDITS.HINT1", {NOTICE_BOX.x, 32});
    b.notice(creditsOff, "creditsHint2", NOTICE_AT + engine::Vec2{0, -16}, 24, "GUI.CONTINUE.CREDITS.HINT2", {NOTICE_BOX.x, 32});
    b.notice(creditsOff, "creditsNone", NOTICE_AT, 30, "GUI.CONTINUE.CREDITS.NONE", NOTICE_BOX);
    b.buyButton(creditsOff, "creditsBuyBTN", "GUI.CONTINUE.BUYCREDITS").addListener([&cc] { cc.OnBuyClick("credits"); });
    b.finishCover(creditsOff, "Sprites/continue", "GUI.CONTINUE.CREDITS");
    cc.creditsContinueDisabled = &creditsOff;

    auto& gemsOff = b.disabledCover(dialog, "gemsContinueDisabled", top - OPTION_GAP);
    b.notice(gemsOff, "gemsNone", NOTICE_AT, 30, "GUI.CONTINUE.GEMS.NONE", NOTICE_BOX);
    b.buyButton(gemsOff, "gemsBuyBTN", "GUI.CONTINUE.BUYGEMS").addListener([&cc] { cc.OnBuyClick("gems"); });
    b.finishCover(gemsOff, "Sprites/gem", "GUI.CONTINUE.GEMS");
    cc.gemsContinueDisabled = &gemsOff;

    // Its first child tells of a missing network, its second of a network without a video.
    auto& videoOff = b.disabledCover(dialog, "videoAdContinueDisabled", top - 2 * OPTION_GAP);
    b.notice(videoOff, "videoNoNetwork", BOTTOM_AT, 30, "GUI.CONTINUE.VIDEO.NONETWORK", BOTTOM_BOX);
    b.notice(videoOff, "videoNotReady", BOTTOM_AT, 30, "GUI.CONTINUE.VIDEO.NOTREADY", BOTTOM_BOX);
    b.finishCover(videoOff, "Sprites/earnonads", "GUI.CONTINUE.VIDEO");
    cc.videoAdContinueDisabled = &videoOff;

    // A visible way to say no on every device, as the back key does: the countdown goes on.
    auto& close = button(s, "continueCloseBTN", dialog, {262, 372}, {76, 76}, "Sprites/icon_close");
    close.addListener([&cc] { cc.hideContinue(true); });

    auto& cancel = button(s, "iosCancelButton", dialog, {0, -330}, {120, 120}, "Sprites/icon_close");
    cancel.addListener([&cc] { cc.hideContinue(true); });
    cc.iosCancelButton = &cancel.gameObject();
    cancel.gameObject().setActive(false);

    dialog.setActive(false);
    c.continueDialog = &dialog;

    if (c.continueTextButton) {
        engine::Text& tapText =
            label(s, c, *c.continueTextButton, "continueTextButtonText", {24, 0}, 26, "GUI.CONTINUE.TAPTOCONTINUE", {236, 50});
        tapText.bold = true;
        // The continue is what the prompt asks for first: the main answer's look.
        if (auto* look = c.continueTextButton->getComponent<engine::Image>()) buttonlook::show(*look, &tapText, true);
    }
    // The continues icon asks for a video continue.
    if (c.continueImage) c.continueImage->gameObject().addComponent<engine::Button>().addListener([&c] { c.continueBonusClick(); });
}
