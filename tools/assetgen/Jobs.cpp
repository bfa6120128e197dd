/*
 * Builds the list of every file to generate and works through it on several threads. The add
 * functions only append jobs; drawing and sound making happen later, when runJobs() calls each
 * job's function with the full path. Each picture job creates its own Canvas, so the workers share
 * just the job list, a counter and the failure list. Many jobs keep pointers, references or string
 * views into the catalogs and tables, which therefore have to outlive the list.
 */
#include "Jobs.h"
#include "Trailers.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "AppIcon.h"
#include "AssetManifest.h"
#include "Backgrounds.h"
#include "MenuSprites.h"
#include "Sounds.h"
#include "ThemeSprites.h"
#include "VoiceLines.h"
#include "Voices.h"
#include "WheelArt.h"

namespace assetgen {

namespace {

void addWheelJobs(std::vector<Job>& jobs) {
    for (std::string_view w : WheelCatalog::wheelNames()) {
        std::string wheel(w);
        for (int n = WheelCatalog::MIN_COLORS; n <= WheelCatalog::MAX_COLORS; ++n) {
            // The jobs keep this pointer and dereference it when they run, so each wheel needs a
            // description for every colour count in the range.
            const WheelDescription* d = WheelCatalog::find(wheel, n);
            jobs.push_back(
                {imageFile("PlayerThemes/Wheels/" + std::to_string(n) + " colors/" + wheel + "/Wheel"), [d](const std::string& f) {
                     Canvas c(WHEEL_IMAGE_SIZE, WHEEL_IMAGE_SIZE);
                     drawWheel(c, *d);
                     c.save(f);
                 }});
            // The stage menu's icon for that colour level is the same wheel in small.
            jobs.push_back({imageFile("PlayerThemes/Colors/" + wheel + "/" + std::to_string(n)), [d](const std::string& f) {
                                // The scale shrinks with the image, so the icon covers the same
                                // world units as the full wheel and drawWheel() needs no second
                                // layout.
                                Canvas c(STAGE_ICON_IMAGE_SIZE, STAGE_ICON_IMAGE_SIZE, 100.0 * STAGE_ICON_IMAGE_SIZE / WHEEL_IMAGE_SIZE);
                                drawWheel(c, *d);
                                c.save(f);
                            }});
        }
        // The play button and the dots exist once per wheel, not per colour count, and take their
        // look from the description with the most colours.
        const WheelDescription* five = WheelCatalog::find(wheel, WheelCatalog::MAX_COLORS);
        jobs.push_back({imageFile("PlayerThemes/PlayButtons/" + wheel), [five](const std::string& f) {
                            Canvas c(PLAY_BUTTON_IMAGE_SIZE, PLAY_BUTTON_IMAGE_SIZE);
                            drawPlayButton(c, *five);
                            c.save(f);
                        }});
        for (std::string_view tag : {"RedBall", "GreenBall", "YellowBall", "BlueBall", "WhiteBall"}) {
            std::string name(WheelCatalog::colorNameForTag(tag));
            // The file is named after the colour, while drawDot() gets the ball's tag.
            jobs.push_back({imageFile("PlayerThemes/Dots/" + wheel + "/" + name + "Dot"), [shape = five->shape, tag](const std::string& f) {
                                Canvas c(DOT_IMAGE_SIZE, DOT_IMAGE_SIZE);
                                drawDot(c, shape, tag);
                                c.save(f);
                            }});
        }
    }
}

void addBackgroundJobs(std::vector<Job>& jobs) {
    for (int i = 1; i <= GEOMETRIC_BACKGROUNDS; ++i) {
        jobs.push_back({imageFile("Backgrounds/" + std::to_string(i)), [i](const std::string& f) {
                            Canvas c(BACKGROUND_WIDTH, BACKGROUND_HEIGHT);
                            drawGeometricBackground(c, i);
                            c.save(f);
                        }});
        jobs.push_back({imageFile("Backgrounds/Icons/" + std::to_string(i)), [i](const std::string& f) {
                            // 100 * 180 / 720 gives 25 pixels per unit, so the preview spans the
                            // same 7.2 x 12.8 units as the full picture.
                            Canvas c(BACKGROUND_ICON_WIDTH, BACKGROUND_ICON_HEIGHT, 100.0 * BACKGROUND_ICON_WIDTH / BACKGROUND_WIDTH);
                            drawGeometricBackground(c, i);
                            c.save(f);
                        }});
    }
    for (std::string_view theme : themedBackgroundNames())
        jobs.push_back({imageFile("Backgrounds/" + std::string(theme)), [theme](const std::string& f) {
                            int w = 0, h = 0;
                            themedBackgroundSize(theme, w, h);
                            Canvas c(w, h);
                            drawThemedBackground(c, theme);
                            c.save(f);
                        }});
}

void addSpriteJobs(std::vector<Job>& jobs) {
    for (const auto& s : menuSprites())
        jobs.push_back({imageFile(std::string(s.path)), [&s](const std::string& f) {
                            Canvas c(s.width, s.height);
                            s.draw(c);
                            c.save(f);
                        }});
}

void addIconJobs(std::vector<Job>& jobs) {
    for (int size : appIconSizes())
        jobs.push_back({imageFile(appIconPath(size)), [size](const std::string& f) {
                            // Half the size as scale makes the icon reach from -1 to 1 at every
                            // size, so one drawing serves them all.
                            Canvas c(size, size, size / 2.0);
                            drawAppIcon(c);
                            c.save(f);
                        }});
}

void addSoundJobs(std::vector<Job>& jobs) {
    auto add = [&jobs](const SoundRecipe& r) {
        jobs.push_back({soundFile(std::string(r.name)), [&r](const std::string& f) {
                            // Seeded by name: the same sound on every build.
                            std::mt19937 rng(static_cast<unsigned>(std::hash<std::string_view>{}(r.name)));
                            // The generator belongs to this job, so its numbers do not depend on
                            // the thread or on the jobs run before.
                            Buffer b = r.make(rng);
                            normalize(b, 0.85);
                            softenEnds(b);
                            writeWav(f, b);
                        }});
    };
    // Loops first: they take longest.
    for (const auto& r : musicLoops()) add(r);
    for (const auto& r : soundEffects()) add(r);
}

void addVoiceJobs(std::vector<Job>& jobs) {
    // Two files per line: the English one under the plain name, the Polish one with the prefix in
    // front.
    for (const auto& v : voiceLines()) {
        jobs.push_back({soundFile(std::string(v.name)), [&v](const std::string& f) { speak("en", v.english, f); }});
        jobs.push_back(
            {soundFile(std::string(POLISH_VOICE_PREFIX) + std::string(v.name)), [&v](const std::string& f) { speak("pl", v.polish, f); }});
    }
}

}  // namespace

std::vector<Job> allJobs() {
    std::vector<Job> jobs;
    // Slow ones first so the threads finish together.
    addTrailerJobs(jobs);
    addVoiceJobs(jobs);
    addSoundJobs(jobs);
    addBackgroundJobs(jobs);
    addWheelJobs(jobs);
    addSpriteJobs(jobs);
    addIconJobs(jobs);
    return jobs;
}

// A failed job does not stop the rest; its message is kept and the worker takes the next one.
// Messages come in the order the failures happen, not in list order.
std::vector<std::string> runJobs(const std::vector<Job>& jobs, const std::string& outFolder, int threads) {
    std::atomic<size_t> next{0};
    std::mutex failuresMutex;
    std::vector<std::string> failures;
    auto worker = [&] {
        // The atomic increment hands each index to one worker, in list order. Each worker ends
        // when it draws an index past the last job, so an empty list ends at once.
        for (size_t i; (i = next++) < jobs.size();) {
            try {
                jobs[i].make(outFolder + "/" + jobs[i].file);
            } catch (const std::exception& e) {
                // Several workers may fail at the same moment, and the vector cannot take
                // concurrent appends.
                std::lock_guard lock(failuresMutex);
                failures.push_back(jobs[i].file + ": " + e.what());
            }
        }
    };
    std::vector<std::thread> pool;
    // At least one thread starts, even for a count of zero or less.
    for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(worker);
    // The workers use this function's locals by reference, so all must finish before it returns.
    for (auto& t : pool) t.join();
    return failures;
}

}  // namespace assetgen
