// The free-play items' operations on Settings: testing, opening and pricing wheels and
// backgrounds.
#include "progress/Settings.h"

#include <string_view>

namespace {
// A background price of -1 marks an item whose background has no price.
struct ItemPrice {
    std::string_view item;
    int wheel;
    int background;
};

// The search goes from the top and stops at the first match, so a second row for the same item
// would have no effect.
constexpr ItemPrice ITEM_PRICES[] = {
    {"Circle", 400, -1},      {"Triangle", 400, -1},      {"Gear", 400, -1},         {"Square", 400, -1},
    {"Hearts", 400, 600},     {"Leaves", 400, 600},       {"Lollipop", 400, 600},    {"Pizza", 400, 600},
    {"Birthday", 800, 1000},  {"Animals", 800, 1000},     {"Planets", 800, 1000},    {"Summertime", 1000, 1000},
    {"Boyslife", 1000, 1000}, {"Backschool", 1000, 1000}, {"Halloween", 1500, 1500}, {"Christmas", 1500, 1500},
};
}  // namespace

bool Settings::isFreePlayItemUnlocked(const std::string& itemName, bool isBackground) {
    // A null flag means the name has no such item, which counts as locked.
    bool* flag = freePlayProgress.itemFlag(itemName, isBackground);
    return flag && *flag;
}

void Settings::unlockFreePlayItem(const std::string& itemName, bool isBackground) {
    // Changes memory only; saveAchievements writes it to the store.
    if (bool* flag = freePlayProgress.itemFlag(itemName, isBackground)) *flag = true;
}

int Settings::getItemPrice(const std::string& itemName, bool isBG) {
    // "Hearts" gives 400 as a wheel and 600 as a background; "Circle" gives 400 and -1.
    for (const auto& price : ITEM_PRICES)
        if (price.item == itemName) return isBG ? price.background : price.wheel;
    return -1;  // "Vantro" and any name that is no item
}
