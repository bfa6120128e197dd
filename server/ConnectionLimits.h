// Counts open connections in total and per client address. A connection beyond either cap
// is answered 503 and closed at once, so a crowd from one address cannot hold the server.
#pragma once
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class ConnectionLimits {
public:
    ConnectionLimits(int total, int perAddress) : total_(total), perAddress_(perAddress) {}

    /// Held by an admitted connection for as long as it is open.
    class Ticket {
    public:
        Ticket() = default;
        Ticket(Ticket&& other) noexcept : owner_(other.owner_), address_(std::move(other.address_)) { other.owner_ = nullptr; }
        Ticket& operator=(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        ~Ticket() { release(); }
        explicit operator bool() const { return owner_ != nullptr; }

    private:
        friend class ConnectionLimits;
        Ticket(ConnectionLimits* owner, std::string address) : owner_(owner), address_(std::move(address)) {}
        void release();
        ConnectionLimits* owner_ = nullptr;
        std::string address_;
    };

    enum class Verdict { Admitted, TooManyInTotal, TooManyFromAddress };
    /// An empty ticket when a cap is reached; `verdict` says which.
    Ticket admit(const std::string& address, Verdict& verdict);

    int open() const;
    /// Lowers the total cap (to what the process's file limit allows).
    void capTotal(int total);

private:
    void release(const std::string& address);

    mutable std::mutex mutex_;
    int total_, perAddress_;
    int open_ = 0;
    std::unordered_map<std::string, int> byAddress_;
};

}  // namespace server
