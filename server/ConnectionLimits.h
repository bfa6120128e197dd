// Counts open connections in total and per client address. A connection beyond either cap
// is answered 503 and closed at once, so a crowd from one address cannot hold the server.
#pragma once
#include "server/AddressRanges.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

class ConnectionLimits {
public:
    /// `unlimited`: addresses only the total cap applies to (our own reverse proxies, which
    /// carry every player's connections).
    ConnectionLimits(int total, int perAddress, AddressRanges unlimited = {})
        : total_(total), perAddress_(perAddress), unlimited_(std::move(unlimited)) {}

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
    const AddressRanges unlimited_;
    int open_ = 0;
    std::unordered_map<std::string, int> byAddress_;
};

}  // namespace server
