// A throw-away folder of string tables for one test, and a recorder of log lines.
#pragma once
#include "engine/Log.h"
#include "harness/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

class TableFolder {
public:
    /// Writes "<name>" with exactly this content.
    void write(const std::string& name, const std::string& content) const { std::ofstream(path_ / name, std::ios::binary) << content; }
    /// A valid table whose "LANG" key names its own code, plus the given entries.
    void table(const std::string& code, const std::map<std::string, std::string>& entries = {}) const {
        std::string json = "{\"LANG\": \"" + code + "\"";
        for (const auto& [key, value] : entries) json += ", \"" + key + "\": \"" + value + "\"";
        write(code + ".json", json + "}");
    }
    std::string path() const { return path_.string(); }

private:
    TempFolder folder_;
    const std::filesystem::path& path_ = folder_.path();
};

/// Collects every log line while it lives; keeps stderr quiet.
class LogRecorder {
public:
    LogRecorder() {
        engine::Log::setQuiet(true);
        engine::Log::setSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogRecorder() { engine::Log::reset(); }
    std::vector<std::string> lines;
};

/// An environment made of a map, for the device-language lookups.
inline auto fakeEnvironment(std::map<std::string, std::string> values) {
    return [values = std::move(values)](const char* name) -> const char* {
        auto it = values.find(name);
        return it == values.end() ? nullptr : it->second.c_str();
    };
}
