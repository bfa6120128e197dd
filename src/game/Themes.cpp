// Themes on the game controller: each theme's background commands, the seasonal themes of
// the scene start, the theme colours of the HUD texts and the Christmas Santa.
#include "game/GameControllerScript.h"

#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/TweenShortcuts.h"
#include "game/BackgroundAnimator.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "themes/Constants.h"
#include "themes/SeasonalCalendar.h"

#include <vector>

namespace {
constexpr const char* WHITE_TINT = "rgbacolor=RGBA(1.000, 1.000, 1.000, 1.000)";

// Commands are plain text of the form name=value, so a colour has to be turned into a string
// before it is sent.
std::string cambg(engine::Color c) { return "cambgcolor=" + VantroUtils::ColorToString(c); }
std::string tint(engine::Color c) { return "color=" + VantroUtils::ColorToString(c); }

// What a theme does besides its commands.
enum Extra { NONE = 0, BATS = 1, SNOW_AND_SANTA = 2, THEME_SOUND = 4 };

// The commands of a theme after the common start; empty for a name outside the table.
std::vector<std::string> themeCommands(const std::string& theme, bool portrait, int& extras) {
    using C = Constants;
    const std::string black = cambg(engine::Color::black());
    // Cleared first, so the returns below that set no extras leave the caller no bits from an
    // earlier theme.
    extras = NONE;
    if (theme == "Halloween") {
        extras = BATS | THEME_SOUND;
        return {"image=Halloween", cambg(C::colorForCameraBgHalloween), "image=offanims", "color=reset", WHITE_TINT, "setscale=1"};
    }
    if (theme == "Pizza")
        return {"image=Pizza", cambg(C::colorForCameraBgPizza), "image=offanims", "rgbacolor=RGBA(0.860, 0.860, 0.860, 1.000)",
                "setscale=1"};
    // The player's solid colour is read as the list is built, so it must be final before this
    // call; camera and picture get the same one.
    if (theme == "Solid")
        return {"image=Solid", "image=offanims", cambg(Settings::freePlaySolidColor), tint(Settings::freePlaySolidColor), "setscale=1"};
    if (theme == "Boyslife")
        return {"image=Boyslife", cambg(C::colorForCameraBgBoyslife), "image=offanims", "color=reset", WHITE_TINT, "setscale=1"};
    if (theme == "Summertime") {
        extras = THEME_SOUND;
        return {"image=Summertime", cambg(C::colorForCameraBgSummertime), "image=move", "color=reset", "setscale=1"};
    }
    if (theme == "Christmas") {
        extras = SNOW_AND_SANTA | THEME_SOUND;
        return {"image=Christmas", cambg(C::colorForCameraBgChristmas), "image=offanims", "color=reset", WHITE_TINT, "setscale=1"};
    }
    if (theme == "Planets")  // the Hearts camera colour, as the picture was made for it
        return {"image=Planets", cambg(C::colorForCameraBgHearts), "image=rotate", "color=reset", "setscale=1"};
    if (theme == "Geometric") return {"image=Geometric", "image=move", "color=reset", black, "setscale=1"};
    if (theme == "Birthday")
        return {"image=Birthday", cambg(C::colorForCameraBgBirthday), "image=move", "color=reset", WHITE_TINT, "setscale=1"};
    if (theme == "Animals")
        return {"image=Animals", cambg(C::colorForCameraBgAnimals), "image=offanims", "color=reset", WHITE_TINT, "setscale=1"};
    if (theme == "Hearts") return {"image=Hearts", cambg(C::colorForCameraBgHearts), "image=rotate", "color=reset", "setscale=1"};
    // The one theme whose scale depends on the orientation: 1.3 in portrait, 1 in landscape, as
    // the screen stands at the moment of the call.
    if (theme == "Lollipop")
        return {"image=Lollipop", cambg(C::colorForCameraBgLollipop), "image=rotate", "color=reset",
                portrait ? "setscale=1.3" : "setscale=1"};
    if (theme == "Backschool")
        return {"image=Backschool", cambg(C::colorForCameraBgBackschool), "image=move", "color=reset", WHITE_TINT, "setscale=1"};
    if (theme == "Leaves") return {"image=Leaves", cambg(C::colorForCameraBgLeaves), "image=offanims", WHITE_TINT, "setscale=1"};
    // An empty list tells setBgForWheelTheme that the name is unknown and that it must choose a
    // fallback.
    return {};
}

void setTextColour(engine::GameObject* o, engine::Color c) {
    if (!o) return;
    if (auto* t = o->getComponent<engine::Text>()) t->color = c;
}
}  // namespace

// Clears what the previous theme left (sound, bats, snow, Santa, scale), then sends the new
// theme's commands in order and switches on its extras. Without a background object nothing
// happens, and the old theme's sound goes on too.
void GameControllerScript::setBgForWheelTheme(const std::string& wheelType) {
    if (!gameBackground) return;
    BackgroundAnimator& bg = *gameBackground;
    StopBackgroundSound();
    // Only hidden, not destroyed: the same object is shown again when the theme returns.
    if (prefabHalloweenBatAnim) prefabHalloweenBatAnim->setActive(false);
    if (prefabChristmasSnowAnim) {
        StartStopChristmasSantaAnim(false);
        prefabChristmasSnowAnim->setActive(false);
    }
    bg.setBackground("setscale=1");

    // Kept out of the command table because the table reads freePlaySolidColor while it is being
    // built. Here the random command must run first, or the camera and the tint would get the
    // previous colour.
    if (wheelType == "RandomizeSolid") {
        bg.setBackground("image=Solid");
        bg.setBackground("image=offanims");
        bg.setBackground("color=random");  // leaves the new colour in freePlaySolidColor
        bg.setBackground(cambg(Settings::freePlaySolidColor));
        bg.setBackground(tint(Settings::freePlaySolidColor));
        bg.setBackground("setscale=1");
        return;
    }
    int extras = NONE;
    const std::vector<std::string> commands = themeCommands(wheelType, engine().screen().portrait(), extras);
    if (commands.empty()) {
        bg.setBackground("setscale=1");
        // In story mode an unknown name is still tried as a picture name, moving over a black
        // camera background.
        if (Settings::currentGameMode == GameMode::STORYMODE) {
            bg.setBackground("image=move");
            bg.setBackground("image=" + wheelType);
            bg.setBackground("color=reset");
            bg.setBackground(cambg(engine::Color::black()));
        } else {
            bg.setBackground("image=" + Settings::backgroundUsed);  // the background last shown stays
        }
        return;
    }
    for (const std::string& command : commands) bg.setBackground(command);

    // Extras are bits and can combine: Halloween is 1 | 4 = 5, so bats and sound but no snow;
    // Christmas is 2 | 4 = 6, so snow, Santa and sound.
    if (extras & BATS) {
        // Created at first need and then kept, so returning to the theme adds no second copy.
        // Without the prefab the theme simply has no bats.
        if (!prefabHalloweenBatAnim && prefabBackgroundAnimHalloween)
            prefabHalloweenBatAnim = &scene().instantiate(prefabBackgroundAnimHalloween);
        if (prefabHalloweenBatAnim) prefabHalloweenBatAnim->setActive(true);
    }
    if (extras & SNOW_AND_SANTA) {
        StartStopChristmasSantaAnim(true);
        if (!prefabChristmasSnowAnim && prefabBackgroundAnimChristmas)
            prefabChristmasSnowAnim = &scene().instantiate(prefabBackgroundAnimChristmas);
        if (prefabChristmasSnowAnim) prefabChristmasSnowAnim->setActive(true);
    }
    // Comes last because the old sound was stopped at the top. PlayBackgroundSound judges the
    // music switch by the wheel name in Settings, not by wheelType, so the two should agree.
    if (extras & THEME_SOUND) PlayBackgroundSound();
}

void GameControllerScript::rescaleBackground() {
    if (gameBackground) gameBackground->RescaleBGForResolution(false, "");
}

// Tries the four seasons in turn and returns true if at least one was applied. Should two windows
// share a day, both are applied and the later one stays on screen.
bool GameControllerScript::applySeasonalTheme() {
    // The engine's clock, which --date and the tests can set.
    const engine::LocalDateTime today = engine().platform().localNow();
    const int m = today.month, d = today.day;
    bool applied = false;
    auto apply = [&](bool& flag, bool inWindow, Season season) {
        const std::string theme(SeasonalCalendar::themeOf(season));
        // The flag stays unset when the player already has the theme, so a later call inside the
        // window can still apply it after the player has changed away.
        if (flag || !inWindow || Settings::freePlayWheelTheme == theme) return false;
        // Marks the season as done, so a player who picks another theme afterwards is not switched
        // back while the flag holds.
        flag = true;
        VantroUtils::MyLogger("Seasonal theme: " + theme);
        loadWheelTheme(SeasonalCalendar::colorsOf(season), theme);
        setBgForWheelTheme(theme);
        applied = true;
        return true;
    };
    apply(Settings::summerThemeWasAlreadySet, SeasonalCalendar::isSummer(m, d), Season::Summer);
    apply(Settings::backToSchoolThemeWasAlreadySet, SeasonalCalendar::isBackToSchool(m, d), Season::BackToSchool);
    // The loop starts only when the theme was applied by this very call, and StartHalloweenSound
    // stays silent while the music is switched off.
    if (apply(Settings::halloweenThemeWasAlreadySet, SeasonalCalendar::isHalloween(m, d), Season::Halloween)) StartHalloweenSound();
    if (apply(Settings::christmasThemeWasAlreadySet, SeasonalCalendar::isChristmas(m, d), Season::Christmas)) StartChristmasSound();
    return applied;
}

// Free play goes by its own chosen theme and singles out Backschool alone: Halloween and Christmas
// get the default colour there, but their own colours when isfreeplay is false.
engine::Color GameControllerScript::GetHudTextColor(bool isfreeplay) const {
    if (isfreeplay)
        return Settings::freePlayWheelTheme == "Backschool" ? Constants::colorBackschoolHUDText : Constants::colorDefaultHUDText;
    const std::string wheel = Settings::getWheelNameInCurrentMode();
    if (wheel == "Backschool") return Constants::colorBackschoolHUDText;
    if (wheel == "Halloween") return Constants::colorHalloweenHUDText;
    if (wheel == "Christmas") return Constants::colorChristmasHUDText;
    return Constants::colorDefaultHUDText;
}

engine::Color GameControllerScript::GetLevelUpTextColor() const {
    const std::string wheel = Settings::getWheelNameInCurrentMode();
    if (wheel == "Summertime") return Constants::colorSummerTimeLevelText;
    if (wheel == "Backschool") return Constants::colorBackschoolLevelText;
    if (wheel == "Christmas") return Constants::colorChristmasLevelText;
    return Constants::colorFullAlpha;
}

// Recolours for free play only; with false the texts keep the colours they have.
void GameControllerScript::updateHUDTextColors(bool isfreeplay) {
    if (!isfreeplay) return;
    const engine::Color c = GetHudTextColor(true);
    // Works by child order: the first nine children of HUDStats are taken as texts, and a child
    // without a Text is passed over. Reordering them in the scene changes which ones are coloured.
    if (HUDStats)
        for (int i = 0; i < 9 && i < HUDStats->transform().childCount(); ++i)
            setTextColour(&HUDStats->transform().child(i)->gameObject(), c);
    if (!freePlaySelector) return;
    // Each of the first three items has its own image coloured and the text on its first child.
    for (int i = 0; i < 3 && i < freePlaySelector->transform().childCount(); ++i) {
        engine::Transform& item = *freePlaySelector->transform().child(i);
        if (auto* img = item.gameObject().getComponent<engine::Image>()) img->color = c;
        if (item.childCount() > 0) setTextColour(&item.child(0)->gameObject(), c);
    }
}

// May be called with true while already running: the old tweens are ended before new ones start,
// so they never pile up.
void GameControllerScript::StartStopChristmasSantaAnim(bool start) {
    if (!ChristmasSantaAnim) return;
    ChristmasSantaAnim->setActive(start);
    engine::Transform& santa = ChristmasSantaAnim->transform();
    auto& tw = engine().tweens();
    for (int i = 0; i < 2 && i < santa.childCount(); ++i) {
        // Rewound before it is killed, as a killed tween can no longer be rewound. The movements
        // below are relative: stopped 0.2 up without a rewind, the next bob would run from 0.2 to
        // 0.5 instead of from 0 to 0.3.
        tw.rewindTarget(santa.child(i));
        tw.killTarget(santa.child(i), false);
    }
    if (!start) return;
    for (int i = 0; i < 3 && i < santa.childCount(); ++i)
        if (auto* r = santa.child(i)->gameObject().getComponent<engine::SpriteRenderer>()) {
            // The fade belongs to the renderer, not the transform, so the loop above did not end
            // it.
            tw.killTarget(r, false);
            engine::fade(tw, *r, 1.0f, 0.5f)->from(0.0f);
        }
    // Bobs 0.3 up and back without end, a quarter of a second each way.
    if (santa.childCount() > 0)
        tw.move(*santa.child(0), {0, 0.3f, 0}, 0.25f)->setRelative().setEase(engine::Ease::OutSine).setLoops(-1, engine::LoopType::Yoyo);
    // Swings by 38 degrees and back, half a second each way, until the next call kills it.
    if (santa.childCount() > 1)
        tw.localRotate(*santa.child(1), {0, 0, -38}, 0.5f)
            ->setRelative()
            .setEase(engine::Ease::InOutQuad)
            .setLoops(-1, engine::LoopType::Yoyo);
}
