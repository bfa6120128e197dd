// What one client may hold of the HTTP layer: time, bytes and connections.
#pragma once
#include <chrono>
#include <cstddef>

namespace server {

struct HttpLimits {
    using Millis = std::chrono::milliseconds;
    Millis headDeadline{10000};    // from a request's first byte to its last (head and body)
    Millis idleTimeout{5000};      // a kept-alive connection waiting for its next request
    Millis writeDeadline{10000};   // sending one answer
    size_t headBytes = 16 * 1024;  // request line and headers together
    size_t bodyBytes = 16 * 1024;  // the game sends none
    int connections = 10000;       // in total; beyond: 503 and closed
    int connectionsPerAddress = 256;
};

}  // namespace server
