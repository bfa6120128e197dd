/*
 * Builds short WebM clips in code and queues them as jobs, together with a JSON description for
 * each trailer. A clip pairs a draw function, which paints one frame from its index alone, with a
 * sound buffer mixed in advance. Picture and sound are never linked directly: they stay in step
 * because both are timed from the same constants. Rendering happens when a job runs, not when it
 * is added.
 */
#include "Trailers.h"

#include "Canvas.h"
#include "Synth.h"
#include "WebmWriter.h"
#include "WheelArt.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <random>

namespace assetgen {
namespace {

constexpr int WIDTH = 540, HEIGHT = 960, FPS = 30;
constexpr double WHEEL_SCALE = 0.62;        // of the 700-pixel wheel picture
// Pixels from the top left corner, with y growing downwards as in any plain cairo image.
constexpr double WHEEL_CX = 270, WHEEL_CY = 610;
constexpr double TURN_DEG_PER_S = 150;
constexpr double DROP_EVERY_S = 1.5, FALL_S = 0.45;
constexpr double BALL_START_Y = 250, BALL_RADIUS = 20;

// Centres the line on cx by its inked width; taking off x_bearing cancels the gap before the first
// glyph. The string is shown twice, first as a shadow 3 pixels right and down, and a fades both
// together.
void text(cairo_t* cr, const std::string& s, double cx, double baseline, double size, double r, double g, double b,
          double a, bool bold = true) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s.c_str(), &e);
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, baseline);
    cairo_set_source_rgba(cr, 0, 0, 0, a * 0.35);
    cairo_rel_move_to(cr, 3, 3);
    cairo_show_text(cr, s.c_str());
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, baseline);
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_show_text(cr, s.c_str());
}

std::string upper(std::string s) {
    // The cast matters: passing a negative char to std::toupper is undefined. It works byte by
    // byte, so titles should be plain ASCII.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One trailer: the stage's wheel turning, balls dropping on the matching colour every
// DROP_EVERY_S, the score counting up, the stage name above and the game's name at the end.
WebmClip trailerClip(const TrailerPlan& plan) {
    const WheelDescription* wheel = WheelCatalog::find(plan.stage, plan.colors);
    // The lookup needs the stage and the colour count to match; a plan without such a wheel stops
    // its job here, before any frame is drawn.
    if (!wheel) throw std::runtime_error("no wheel " + plan.stage);
    // The wheel is painted once and reused for every frame. The draw function holds a share of it,
    // because it is called after this function has returned.
    auto art = std::make_shared<Canvas>(WHEEL_IMAGE_SIZE, WHEEL_IMAGE_SIZE);
    drawWheel(*art, *wheel);
    const WheelPalette palette = paletteFor(wheel->shape);
    const double topRadius = wheel->bandAt(90).outer * 100 * WHEEL_SCALE;  // pixels above the centre

    WebmClip clip;
    clip.width = WIDTH;
    clip.height = HEIGHT;
    clip.fps = FPS;
    clip.frames = static_cast<int>(plan.seconds * FPS);
    const double total = plan.seconds;
    // Captures copies, including the whole plan, but wheel is copied as a pointer, so the
    // catalogue's entry must outlive the clip.
    clip.draw = [=](int index, uint8_t* bgra, int stride) {
        const double t = static_cast<double>(index) / FPS;
        // Cairo paints straight into the caller's frame memory, which stays the caller's.
        cairo_surface_t* s = cairo_image_surface_create_for_data(bgra, CAIRO_FORMAT_ARGB32, WIDTH, HEIGHT, stride);
        cairo_t* cr = cairo_create(s);
        cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, HEIGHT);
        cairo_pattern_add_color_stop_rgb(sky, 0, palette.body.r * 0.35, palette.body.g * 0.35, palette.body.b * 0.45);
        cairo_pattern_add_color_stop_rgb(sky, 1, 0.05, 0.05, 0.1);
        cairo_set_source(cr, sky);
        cairo_paint(cr);
        cairo_pattern_destroy(sky);

        // The wheel, turning as in the game.
        const double angle = t * TURN_DEG_PER_S;
        cairo_save(cr);
        cairo_translate(cr, WHEEL_CX, WHEEL_CY);
        cairo_rotate(cr, -angle * M_PI / 180);  // counter-clockwise on screen
        cairo_scale(cr, WHEEL_SCALE, WHEEL_SCALE);
        // Shifted by half its size so that the picture's middle sits on the rotation centre.
        cairo_set_source_surface(cr, cairo_get_target(art->cr()), -WHEEL_IMAGE_SIZE / 2.0, -WHEEL_IMAGE_SIZE / 2.0);
        cairo_paint(cr);
        cairo_restore(cr);

        // The ball of this drop takes the colour that will be on top when it lands.
        const int drop = static_cast<int>(t / DROP_EVERY_S);
        // At t = 3.2 this is drop 2, 0.2 s into its fall, and it will land at 3.45 s.
        const double since = t - drop * DROP_EVERY_S;
        const double landAt = drop * DROP_EVERY_S + FALL_S;
        // The wheel angle that will be on top: turning counter-clockwise by A brings 90 - A there.
        // For a landing at 3.45 s that is 90 - 517.5 + 3600 = 3172.5, or 292.5 after fmod. The
        // 3600 is there because fmod keeps a negative sign; it suffices for landings before 24.6
        // s.
        const double localTop = std::fmod(90 - landAt * TURN_DEG_PER_S + 3600, 360);
        const engine::Color ball =
            WheelCatalog::colorForTag(WheelCatalog::tagForIndex(wheel->colorIndexAt(static_cast<float>(localTop)), plan.colors));
        const double landY = WHEEL_CY - topRadius + BALL_RADIUS * 0.3;
        int score = drop;
        if (since < FALL_S) {
            const double k = since / FALL_S;
            // Squaring k makes the ball speed up as it falls.
            const double y = BALL_START_Y + (landY - BALL_START_Y) * k * k;
            cairo_arc(cr, WHEEL_CX, y, BALL_RADIUS, 0, 2 * M_PI);
            cairo_set_source_rgb(cr, ball.r, ball.g, ball.b);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        } else {
            // The point counts from the landing on, so drop 2 shows 2 while falling and 3
            // afterwards.
            ++score;
            // The effect takes 0.6 s of the 1.05 s left after a landing, so it is gone before the
            // next ball appears.
            const double k = std::min(1.0, (since - FALL_S) / 0.6);
            text(cr, "+1", WHEEL_CX, landY - 30 - 60 * k, 44, 1, 1, 1, 1 - k);
            cairo_arc(cr, WHEEL_CX, landY, BALL_RADIUS + 40 * k, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, ball.r, ball.g, ball.b, 0.6 * (1 - k));
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
        }

        text(cr, upper(plan.title), WIDTH / 2.0, 120, 64, 1, 1, 1, 1);
        text(cr, "STORY STAGE  -  " + std::to_string(plan.colors) + " COLOURS", WIDTH / 2.0, 165, 22, 0.9, 0.9, 0.9, 0.9, false);
        text(cr, std::to_string(score), WIDTH / 2.0, 225, 40, 1, 0.85, 0.2, 1);
        // Fades in from 2.5 s before the end over 0.8 s: in a 12 s trailer, from 9.5 to 10.3 s.
        const double outro = std::clamp((t - (total - 2.5)) / 0.8, 0.0, 1.0);
        if (outro > 0) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0.55 * outro);
            cairo_rectangle(cr, 0, HEIGHT - 190, WIDTH, 190);
            cairo_fill(cr);
            text(cr, "VANTRO WHEEL", WIDTH / 2.0, HEIGHT - 110, 54, 1, 1, 1, outro);
            text(cr, "Tap. Match. Score.", WIDTH / 2.0, HEIGHT - 60, 26, 1, 0.85, 0.2, outro, false);
        }
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    };

    // Music: a bass and an arpeggio on the plan's root, a pop at every landing.
    Buffer sound = silence(total);
    const int steps[] = {0, 4, 7, 12, 7, 4};
    // n is a double because it shares the declaration with at, hence the casts. A note falls every
    // quarter second and the bass on every fourth, once a second.
    for (double at = 0, n = 0; at < total; at += 0.25, ++n) {
        Tone note;
        note.wave = Wave::Triangle;
        note.startHz = note.endHz = noteHz(plan.rootNote + 12 + steps[static_cast<int>(n) % 6]);
        note.seconds = 0.22;
        note.gain = 0.18;
        addTone(sound, at, note);
        if (static_cast<int>(n) % 4 == 0) {
            Tone bass;
            bass.wave = Wave::Sine;
            bass.startHz = bass.endHz = noteHz(plan.rootNote - 12);
            bass.seconds = 0.9;
            bass.gain = 0.3;
            addTone(sound, at, bass);
        }
    }
    // Uses the same constants as the draw function, giving pops at 0.45, 1.95, 3.45 s and so on.
    for (double land = FALL_S; land < total; land += DROP_EVERY_S) {
        Tone pop;
        pop.startHz = 1200;
        pop.endHz = 300;
        pop.seconds = 0.09;
        pop.gain = 0.5;
        addTone(sound, land, pop);
    }
    // Brings the sound to the clip's exact length whatever the tones added. Levelling comes after
    // the mixing, since it needs the final peaks.
    sound.resize(static_cast<size_t>(total * SAMPLE_RATE));
    normalize(sound, 0.7);
    softenEnds(sound, 0.3);
    clip.sound = std::move(sound);
    return clip;
}

// Three seconds of colour bars, a counter and a tone: what test mode plays.
WebmClip testClip() {
    WebmClip clip;
    clip.width = 270;
    clip.height = 480;
    clip.fps = FPS;
    clip.frames = 3 * FPS;
    clip.bitRate = 300'000;
    clip.draw = [](int index, uint8_t* bgra, int stride) {
        cairo_surface_t* s = cairo_image_surface_create_for_data(bgra, CAIRO_FORMAT_ARGB32, 270, 480, stride);
        cairo_t* cr = cairo_create(s);
        const double bars[][3] = {{0.9, 0.2, 0.2}, {0.2, 0.8, 0.3}, {0.95, 0.85, 0.2}, {0.2, 0.4, 0.9}, {0.95, 0.95, 0.95}};
        // Five bars of 54 pixels fill the 270 pixel width.
        for (int i = 0; i < 5; ++i) {
            cairo_set_source_rgb(cr, bars[i][0], bars[i][1], bars[i][2]);
            cairo_rectangle(cr, i * 54, 0, 54, 480);
            cairo_fill(cr);
        }
        text(cr, "TEST VIDEO", 135, 200, 34, 1, 1, 1, 1);
        // Integer division counts down 3, 2, 1, changing every 30 frames, in time with the beeps
        // added below.
        text(cr, std::to_string(3 - index / FPS), 135, 290, 70, 1, 1, 1, 1);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    };
    Tone beep;
    beep.startHz = beep.endHz = 880;
    beep.seconds = 0.15;
    beep.gain = 0.4;
    clip.sound = silence(3);
    for (int i = 0; i < 3; ++i) addTone(clip.sound, i, beep);
    clip.sound.resize(3 * SAMPLE_RATE);
    return clip;
}

void writeDescription(const std::string& file, const TrailerPlan& plan) {
    // The video name must match the .webm file that addTrailerJobs writes for the same id.
    nlohmann::ordered_json j{{"id", plan.id}, {"title", plan.title}, {"video", plan.id + ".webm"},
                             {"link", "/mobile/vantro"}, {"weight", 1}};
    ensureParentFolder(file);
    std::ofstream(file) << j.dump(2) << "\n";
}

}  // namespace

const std::vector<TrailerPlan>& trailerPlans() {
    static const std::vector<TrailerPlan> plans{
        {"trailer-hearts", "Hearts", "Hearts", 4, 12, 60},
        {"trailer-planets", "Planets", "Planets", 5, 12, 57},
        {"trailer-gear", "Gear", "Gear", 3, 10, 62},
    };
    return plans;
}

void addTrailerJobs(std::vector<Job>& jobs) {
    for (const auto& plan : trailerPlans()) {
        // Each job keeps its own copy of the plan.
        jobs.push_back({"Campaigns/" + plan.id + ".webm", [plan](const std::string& f) { writeWebm(f, trailerClip(plan)); }});
        jobs.push_back({"Campaigns/" + plan.id + ".json", [plan](const std::string& f) { writeDescription(f, plan); }});
    }
    jobs.push_back({TEST_CLIP_FILE, [](const std::string& f) { writeWebm(f, testClip()); }});
}

}  // namespace assetgen
