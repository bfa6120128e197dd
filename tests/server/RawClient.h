// A bare TCP client for what an ordinary HTTP client will not do: come from another loopback
// address, send a head byte by byte, pipeline, or hold a connection open without a word.
#pragma once
#include <chrono>
#include <string>

namespace testing_support {

class RawClient {
public:
    /// Connects to 127.0.0.1:port from `from` (any 127.x.y.z address).
    RawClient(int port, const std::string& from = "127.0.0.1");
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return fd_ >= 0; }
    /// False once the server has closed or reset the connection.
    bool send(const std::string& bytes);
    /// Everything that arrives within `wait` or until the server closes (then closed() is true).
    std::string receive(std::chrono::milliseconds wait);
    /// Reads until `text` has arrived `times` times, the server closed, or `wait` ran out.
    std::string receiveUntil(const std::string& text, int times, std::chrono::milliseconds wait);
    bool closed() const { return closed_; }

private:
    int fd_ = -1;
    bool closed_ = false;
};

/// "GET target HTTP/1.1" with a Host header and the extra header lines given.
std::string getRequest(const std::string& target, const std::string& extraHeaders = "");
/// How often `needle` occurs in `text`.
int countOf(const std::string& text, const std::string& needle);

}  // namespace testing_support
