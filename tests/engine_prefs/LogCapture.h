// Records the log lines written while it lives, and keeps them off stderr.
#pragma once
#include "engine/Log.h"

#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture() {
        engine::Log::setQuiet(true);
        // The sink holds this object's address, so copying is deleted and the destructor resets
        // the log before the object goes. Each line is copied because a string_view does not own
        // its text. Captures must not overlap, as one reset serves all.
        engine::Log::setSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::Log::reset(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const std::string& part) const {
        for (auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string joined() const {
        std::string all;
        for (auto& l : lines) all += l + "\n";
        return all;
    }

    std::vector<std::string> lines;
};
