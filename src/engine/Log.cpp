/*
 * Sends a message to up to three outputs in a fixed order: stderr unless quiet, then the open
 * file, then the sink. The outputs live in one shared LogState that the setters change and line()
 * reads.
 */
#include "engine/Log.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace engine {
namespace {
struct LogState {
    std::function<void(std::string_view)> sink;
    std::unique_ptr<std::ofstream> file;
    bool quiet = false;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::line(std::string_view text) {
    auto& s = state();
    if (!s.quiet) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        *s.file << text << '\n';
        // Flushed per message, so the lines so far survive a crash of the program.
        s.file->flush();
    }
    if (s.sink) s.sink(text);
}

void Log::setFile(const std::string& path) {
    auto& s = state();
    s.file.reset();
    if (!path.empty()) s.file = std::make_unique<std::ofstream>(path, std::ios::app);
}

void Log::setSink(std::function<void(std::string_view)> sink) { state().sink = std::move(sink); }
void Log::setQuiet(bool quiet) { state().quiet = quiet; }
void Log::reset() {
    auto& s = state();
    s.sink = nullptr;
    s.file.reset();
    s.quiet = false;
}

}  // namespace engine
