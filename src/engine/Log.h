// The platform log: one plain line per message, to stderr and, when set, a file.
// Tests capture lines through a sink.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Log {
public:
    /// Writes one line (no level, no prefix) to stderr, the log file and the sink.
    static void line(std::string_view text);
    /// Also append every line to this file ("" turns it off).
    static void setFile(const std::string& path);
    /// Receives every line after it is written; used by tests to record the log.
    static void setSink(std::function<void(std::string_view)> sink);
    /// Stops writing to stderr (the sink and file still get lines).
    static void setQuiet(bool quiet);
    static void reset();
};

}  // namespace engine
