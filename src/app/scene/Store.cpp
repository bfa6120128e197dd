/*
 * Builds the whole store panel in code: title, gem counter, close button, three tab buttons and
 * the three tab pages. A short-lived Builder carries the scene, the game controller and the
 * StoreController, and writes the pieces the store needs into that component's fields. Each page
 * is made as an empty list first and then filled, with the grid items coming from the name tables
 * below. Presses and swipes call the StoreController directly. The panel is left inactive, with
 * the gems page as the one active tab.
 */
#include "app/scene/Store.h"

#include "app/scene/MenuBuild.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "game/GameControllerScript.h"
#include "game/scene/ButtonLook.h"
#include "game/scene/UiBuild.h"
#include "l10n/LocalizedLabel.h"
#include "themes/Constants.h"
#include "ui/StoreController.h"
#include "ui/SwipeDetector.h"

#include <array>
#include <cctype>

using namespace uibuild;

namespace {
// What the free-play tab sells, in the order shown.
constexpr std::array<const char*, 16> WHEELS{"Circle",   "Triangle",   "Gear",      "Square",   "Hearts",  "Leaves",
                                             "Lollipop", "Pizza",      "Birthday",  "Animals",  "Planets", "Summertime",
                                             "Boyslife", "Backschool", "Halloween", "Christmas"};
// These names also occur among the wheels on the same page, so itemsTab puts "BG_" before them.
// Each one also has to match a picture under "Backgrounds/" and, in capitals, a caption key.
constexpr std::array<const char*, 12> BACKGROUNDS{"Pizza",   "Hearts",     "Lollipop", "Leaves",     "Birthday",  "Animals",
                                                  "Planets", "Summertime", "Boyslife", "Backschool", "Halloween", "Christmas"};
// The position in this table decides the place in the grid: seventeen names at four a row make
// five rows, the last with one item.
constexpr std::array<const char*, 17> STAGES{"Vantro",     "Circle",   "Triangle",   "Gear",      "Square",   "Hearts",
                                             "Leaves",     "Lollipop", "Pizza",      "Birthday",  "Animals",  "Planets",
                                             "Summertime", "Boyslife", "Backschool", "Halloween", "Christmas"};
// Four across the page with little between them: the room goes to the names.
constexpr engine::Vec2 ITEM_SIZE{170, 100};
// The steps leave 6 units between items across and 5 down. A full row spans 3 * 176 + 170 = 698
// units, inside the list's 720.
constexpr float ITEM_STEP_X = 176, ITEM_STEP_Y = 105;
constexpr int COLUMNS = 4;

// Builds the caption key from a table name: "Hearts" becomes "GUI.STAGE.HEARTS". The cast to
// unsigned char is needed because toupper is undefined for negative char values.
std::string stageKey(const std::string& stage) {
    std::string key = "GUI.STAGE.";
    for (char ch : stage) key += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return key;
}

// Lives on the stack of buildStore, so listeners must not capture it; they copy pointers to the
// store and to the item instead. The aggregate is initialised in member order: scene, controller,
// store.
struct Builder {
    engine::Scene& s;
    GameControllerScript& c;
    StoreController& store;

    // The text is created empty and filled through the binding to its key. Without a translator it
    // stays empty, so the controller's translator has to be set before the store is built.
    engine::Text& label(engine::GameObject& parent, const std::string& name, engine::Vec2 at, int size, const std::string& key,
                        engine::Vec2 box) {
        engine::Text& t = text(s, name, parent, at, size, "", box);
        if (c.translator) LocalizedLabel::bind(t.gameObject(), *c.translator, key);
        return t;
    }

    // A store item: named after what it sells, with its picture and caption, and "BuySell"
    // holding the "Price" text and the gem "Icon".
    engine::GameObject& item(engine::GameObject& list, const std::string& name, engine::Vec2 at, engine::Vec2 size,
                             const std::string& picture, const std::string& captionKey) {
        auto& b = button(s, name, list, at, size, "Sprites/white_panel");
        b.gameObject().getComponent<engine::Image>()->color = engine::Color::rgba8(58, 62, 96, 255);
        engine::GameObject& o = b.gameObject();
        // The picture on the left, the caption and the price beside it. An owned item's gem
        // rises 50 units out of the price row onto the picture's corner, clear of the caption.
        // The picture no wider than it must be, so a long one-word name keeps its size.
        constexpr float PICTURE = 36;
        // For a width of 170 the picture is centred at -64 and the text runs from -44 to 81, which
        // is 125 wide. At 330 the text runs from -124 to 161, which is 285 wide. Its centre is
        // 18.5 in both cases, as the margins left and right are fixed.
        const float pictureX = -size.x / 2 + 3 + PICTURE / 2, textLeft = pictureX + PICTURE / 2 + 2, textRight = size.x / 2 - 4;
        const float textX = (textLeft + textRight) / 2, textWidth = textRight - textLeft;
        image(s, "ItemPicture", o, {pictureX, 10}, {PICTURE, PICTURE}, picture).raycastTarget = false;
        label(o, "ItemCaption", {textX, 16}, 20, captionKey, {textWidth, 50});
        // Centred at x 0 of the item, so the x values worked out for the caption hold for the
        // children of this row too.
        auto& buySell = rect(s, "BuySell", o, {0, -34}, {size.x - 12, 36});
        text(s, "Price", buySell, {textX, 0}, 24, "", {textWidth, 32}).alignment = engine::TextAlign::Left;
        // In an item 170 wide the gem is centred at -60 and ends at -46, two units short of the
        // price text.
        image(s, "Icon", buySell, {textLeft - 16, 0}, {28, 28}, "Sprites/gem").raycastTarget = false;  // just before the price
        engine::GameObject* self = &o;
        StoreController* st = &store;  // the builder is gone when the button is pressed
        // The item itself is the only thing handed to the store, so its name and children have to
        // identify what is bought.
        b.addListener([st, self] { st->buy(self); });
        return o;
    }

    // Gives the centre of a grid place, counted from 0 along the rows, with the columns balanced
    // around x 0: -264, -88, 88 and 264. Index 5 is column 1 of row 1, so it lands at -88 and 105
    // below top. Dividing by 2.0f keeps the half step that an even column count needs.
    engine::Vec2 cell(int index, float top) const {
        const int col = index % COLUMNS, row = index / COLUMNS;
        return {(static_cast<float>(col) - (COLUMNS - 1) / 2.0f) * ITEM_STEP_X, top - static_cast<float>(row) * ITEM_STEP_Y};
    }

    // Gives back two things: the button's object as the result, and the address of its text
    // through caption, which is a reference to one of the store's own fields. The tab number is
    // copied into the listener and goes to changeTab.
    engine::GameObject& tabButton(engine::GameObject& panel, const std::string& name, float x, const std::string& key,
                                  engine::Text*& caption, int tab) {
        auto& b = button(s, name, panel, {x, 400}, {220, 80}, buttonlook::BRIGHT_SPRITE);
        caption = &label(b.gameObject(), name + "Caption", {0, 0}, 32, key, {210, 70});
        caption->bold = true;
        StoreController* st = &store;
        b.addListener([st, tab] { st->changeTab(tab); });
        return b.gameObject();
    }

    // Makes a page with its list as first child. The filling methods fetch that list with
    // child(0), so nothing may be added to the page ahead of it.
    engine::GameObject& tab(engine::GameObject& panel, const std::string& name, const std::string& listName) {
        auto& content = rect(s, name, panel, {0, -140}, {720, 900});
        rect(s, listName, content, {0, 0}, {720, 900});
        return content;
    }

    void gemsTab(engine::GameObject& content) {
        engine::GameObject& list = content.transform().child(0)->gameObject();
        // First entry: the video for gems, shown only while a video is ready.
        auto& earn = image(s, "EarnOnAdsEntry", list, {0, 330}, {640, 150}, "Sprites/white_panel");
        earn.color = engine::Color::rgba8(58, 62, 96, 255);
        image(s, "EarnOnAdsIcon", earn.gameObject(), {-250, 0}, {100, 100}, "Sprites/circled_earnonads").raycastTarget = false;
        label(earn.gameObject(), "EarnOnAdsTitle", {-40, 30}, 34, "GUI.STORE.GEMS.EARN.TITLE", {340, 50}).bold = true;
        auto& earnBtn = button(s, "EarnOnAdsBTN", earn.gameObject(), {170, -25}, {240, 70});
        label(earnBtn.gameObject(), "EarnOnAdsBTNText", {0, 0}, 28, "GUI.STORE.GEMS.EARN.BUTTON", {230, 60}).bold = true;
        menubuild::primary(earnBtn);
        StoreController* st = &store;
        earnBtn.addListener([st] { st->EarnOnAds(); });

        // On a card of its own, as the video's entry above it.
        engine::Image& howToCard = image(s, "GemsHowTo", list, {0, 60}, {660, 400}, "Sprites/white_panel");
        howToCard.color = engine::Color::rgba8(58, 62, 96, 255);
        howToCard.raycastTarget = false;
        engine::GameObject& howTo = howToCard.gameObject();
        // Two lines where one would not hold the title at its size.
        label(howTo, "GemsHowToTitle", {0, 142}, 36, "GUI.STORE.GEMS.HOWTO", {600, 92}).bold = true;
        const char* lines[] = {"GUI.STORE.GEMS.HOWTO.SCORE", "GUI.STORE.GEMS.HOWTO.LEVEL", "GUI.STORE.GEMS.HOWTO.HIGHSCORE",
                               "GUI.STORE.GEMS.HOWTO.STARS"};
        // Rows sit at 70, 5, -60 and -125 on the card. The bound has to match the number of keys
        // in lines.
        for (int i = 0; i < 4; ++i) {
            const float y = 70.0f - 65.0f * static_cast<float>(i);
            image(s, "GemsHowToIcon" + std::to_string(i), howTo, {-280, y}, {40, 40}, "Sprites/gem").raycastTarget = false;
            label(howTo, "GemsHowToLine" + std::to_string(i), {20, y}, 30, lines[i], {540, 50}).alignment = engine::TextAlign::Left;
        }
    }

    void stagesTab(engine::GameObject& content) {
        engine::GameObject& list = content.transform().child(0)->gameObject();
        label(list, "StagesInfo", {0, 400}, 30, "GUI.STORE.STAGES.INFO", {680, 50});
        // Rows start at 310 and go down by 105, so the single item of the fifth row is at -110.
        for (int i = 0; i < static_cast<int>(STAGES.size()); ++i)
            item(list, STAGES[i], cell(i, 310), ITEM_SIZE, "PlayerThemes/Colors/" + std::string(STAGES[i]) + "/2", stageKey(STAGES[i]));
    }

    void itemsTab(engine::GameObject& content) {
        engine::GameObject& list = content.transform().child(0)->gameObject();
        // These two are not in the name tables. At 330 wide and centred on -170 and 170 they leave
        // 10 units between them.
        item(list, "10 CREDITS", {-170, 400}, {330, 100}, "Sprites/continue", "GUI.STORE.FREEPLAY.CREDITS");
        item(list, "FREEPLAY", {170, 400}, {330, 100}, "Sprites/icon_play", "GUI.STORE.FREEPLAY.MODE");
        label(list, "WheelsHeader", {0, 322}, 30, "GUI.STORE.FREEPLAY.WHEELS", {680, 40}).bold = true;
        // Sixteen wheels fill four rows at 255, 150, 45 and -60. The last one ends at -110, above
        // the next header, whose box starts at -130; a fifth row would run into it.
        for (int i = 0; i < static_cast<int>(WHEELS.size()); ++i)
            item(list, WHEELS[i], cell(i, 255), ITEM_SIZE, "PlayerThemes/Colors/" + std::string(WHEELS[i]) + "/3", stageKey(WHEELS[i]));
        label(list, "BackgroundsHeader", {0, -150}, 30, "GUI.STORE.FREEPLAY.BACKGROUNDS", {680, 40}).bold = true;
        for (int i = 0; i < static_cast<int>(BACKGROUNDS.size()); ++i)
            item(list, std::string("BG_") + BACKGROUNDS[i], cell(i, -240), ITEM_SIZE, "Backgrounds/" + std::string(BACKGROUNDS[i]),
                 stageKey(BACKGROUNDS[i]));
    }
};

// A burst where something was bought; the store removes each copy when it is done.
engine::Prefab buyEffect() {
    // A prefab is a name with a function that builds a new object in the scene it is given, so no
    // particles exist until the store makes a copy.
    return {"BuyItemAnimation", [](engine::Scene& s) -> engine::GameObject& {
                auto& o = s.create("BuyItemAnimation");
                auto& ps = o.addComponent<engine::ParticleSystem>();
                ps.burstCount = 40;
                ps.startSpeed = 4;
                ps.startLifetime = 1.0f;
                ps.duration = 1.0f;
                ps.startSize = 0.18f;
                ps.startColor = Constants::boughtItemGemColor;
                return o;
            }};
}
}  // namespace

void buildStore(engine::Scene& s, engine::GameObject& canvas, GameControllerScript& c) {
    auto& panel = backdrop(s, "StoreController", canvas, engine::Color::rgba8(28, 30, 52, 255));
    auto& store = panel.addComponent<StoreController>();
    store.gameController = &c;
    store.guiContainer = &canvas;
    store.buyItemAnimation = buyEffect();
    // Made after the component, because it holds a reference to it.
    Builder b{s, c, store};

    b.label(panel, "StoreTitle", {0, 580}, 56, "GUI.STORE.TITLE", {500, 80}).bold = true;
    b.label(panel, "StoreYourGems", {-120, 500}, 32, "GUI.STORE.YOURGEMS", {260, 50}).alignment = engine::TextAlign::Right;
    image(s, "GemsCounterIcon", panel, {40, 500}, {48, 48}, "Sprites/gem").raycastTarget = false;
    auto& counter = text(s, "GemsCounter", panel, {140, 500}, 40, "0", {160, 56});
    counter.alignment = engine::TextAlign::Left;
    store.GemsCounter = &counter.gameObject();
    auto& close = button(s, "StoreCloseBTN", panel, {290, 580}, {90, 90}, "Sprites/icon_close");
    // Copied into the listeners below, as a reference to the local name is not needed after this
    // function returns.
    StoreController* st = &store;
    close.addListener([st] { st->hideStore(true); });

    // Each call sets two fields, the caption inside tabButton and the button here. The numbers 0,
    // 1 and 2 run from left to right, and 230 between centres leaves 10 between buttons 220 wide.
    store.GemsBTN = b.tabButton(panel, "GemsBTN", -230, "GUI.STORE.TAB.GEMS", store.GemsBTNCaption, 0).getComponent<engine::Button>();
    store.StagesBTN = b.tabButton(panel, "StagesBTN", 0, "GUI.STORE.TAB.STAGES", store.StagesBTNCaption, 1).getComponent<engine::Button>();
    store.ItemsBTN = b.tabButton(panel, "ItemsBTN", 230, "GUI.STORE.TAB.FREEPLAY", store.ItemsBTNCaption, 2).getComponent<engine::Button>();

    // The page has to exist before it is filled, since gemsTab looks up the list that tab() put in
    // it.
    store.GemsTab = &b.tab(panel, "GemsTab", "GemsList");
    b.gemsTab(*store.GemsTab);
    store.StagesTab = &b.tab(panel, "StagesTab", "StagesList");
    b.stagesTab(*store.StagesTab);
    store.ItemsTab = &b.tab(panel, "ItemsTab", "ItemsList");
    b.itemsTab(*store.ItemsTab);
    // All three pages occupy the same rectangle, so two are switched off and the gems page is left
    // to start with.
    store.StagesTab->setActive(false);
    store.ItemsTab->setActive(false);

    auto& swipe = panel.addComponent<SwipeDetector>();
    swipe.swipeController = &panel;
    // Swiping left goes forward and swiping right goes back, as if the pages were being pulled
    // across.
    swipe.m_OnSwipeLeft.addListener([st] { st->nextTab(); });
    swipe.m_OnSwipeRight.addListener([st] { st->previousTab(); });

    panel.setActive(false);
    c.StoreController = &panel;
}
