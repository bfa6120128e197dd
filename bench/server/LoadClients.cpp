// Hostile and crowded clients for the server benchmark, each bounded in count and time and
// aimed at 127.0.0.1 only:
//   slow     --port P --from ADDR --count N --seconds S   N connections sending a head a byte
//                                                          every 2 s (reconnecting when cut off)
//   headers  --port P --connections N --bytes B            N connections each sending B bytes of
//                                                          headers; prints what was sent
//   connects --port P --count N                            N connects at once, each asks /healthz;
//                                                          prints the slowest and p99 answer in ms
//   signups  --port P --addresses A --per-address K        K signups from each of A addresses
//                                                          (127.0.3.x), one after another per address
#include "engine/Http.h"
#include "protocol/Crypt.h"
#include "protocol/MessagePacking.h"

#include <utility>  // before Asio: its awaitable.hpp uses std::exchange under C++20

#include <boost/asio.hpp>
#include <nlohmann/json.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using Args = std::map<std::string, std::string>;

long number(const Args& a, const std::string& key, long fallback) {
    auto it = a.find(key);
    return it == a.end() ? fallback : std::stol(it->second);
}

tcp::endpoint server(const Args& a) { return {net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(number(a, "--port", 0))}; }

void raiseFileLimit() {
    rlimit l{};
    getrlimit(RLIMIT_NOFILE, &l);
    l.rlim_cur = l.rlim_max;
    setrlimit(RLIMIT_NOFILE, &l);
}

void openFrom(tcp::socket& s, const std::string& from) {
    s.open(tcp::v4());
    s.bind({net::ip::make_address(from), 0});
}

// --- slow: a head trickled a byte at a time --------------------------------------------------
struct Slow : std::enable_shared_from_this<Slow> {
    net::io_context& io;
    tcp::endpoint to;
    std::string from;
    Clock::time_point end;
    tcp::socket socket;
    net::steady_timer timer;
    std::string head = "GET /healthz HTTP/1.1\r\nHost: x\r\nX-Slow: ";
    size_t sent = 0;
    char scratch[512];
    long& opened;
    long& cut;

    Slow(net::io_context& io_, tcp::endpoint to_, std::string from_, Clock::time_point end_, long& o, long& c)
        : io(io_), to(to_), from(std::move(from_)), end(end_), socket(io_), timer(io_), opened(o), cut(c) {}

    void connect() {
        if (Clock::now() >= end) return;
        boost::system::error_code ec;
        socket = tcp::socket(io);
        openFrom(socket, from);
        sent = 0;
        socket.async_connect(to, [self = shared_from_this()](boost::system::error_code e) {
            if (e) return self->later(std::chrono::seconds(1));
            ++self->opened;
            self->watch();
            self->trickle();
        });
    }
    void later(std::chrono::milliseconds wait) {
        timer.expires_after(wait);
        timer.async_wait([self = shared_from_this()](boost::system::error_code e) {
            if (!e) self->connect();
        });
    }
    void watch() {  // the server's answer or close means: cut off
        socket.async_read_some(net::buffer(scratch), [self = shared_from_this()](boost::system::error_code e, size_t) {
            if (e) {
                ++self->cut;
                self->timer.cancel();
                boost::system::error_code ignored;
                self->socket.close(ignored);
                self->later(std::chrono::seconds(1));
            } else {
                self->watch();
            }
        });
    }
    void trickle() {
        if (Clock::now() >= end) {
            boost::system::error_code ignored;
            socket.close(ignored);
            return;
        }
        timer.expires_after(std::chrono::seconds(2));
        timer.async_wait([self = shared_from_this()](boost::system::error_code e) {
            if (e || !self->socket.is_open()) return;
            const char byte = self->sent < self->head.size() ? self->head[self->sent] : 'a';
            ++self->sent;
            boost::system::error_code w;
            self->socket.write_some(net::buffer(&byte, 1), w);
            if (!w) self->trickle();
        });
    }
};

int slow(const Args& a) {
    raiseFileLimit();
    net::io_context io;
    const auto end = Clock::now() + std::chrono::seconds(number(a, "--seconds", 10));
    long opened = 0, cut = 0;
    const std::string from = a.count("--from") ? a.at("--from") : "127.0.0.2";
    for (long i = 0; i < number(a, "--count", 1000); ++i) {
        std::make_shared<Slow>(io, server(a), from, end, opened, cut)->connect();
    }
    net::steady_timer stop(io, end + std::chrono::seconds(1));
    stop.async_wait([&](boost::system::error_code) { io.stop(); });
    io.run();
    std::printf("opened=%ld cut=%ld\n", opened, cut);
    return 0;
}

// --- headers: an endless head ----------------------------------------------------------------
int headers(const Args& a) {
    net::io_context io;
    const long connections = number(a, "--connections", 8);
    const long bytes = number(a, "--bytes", 160L * 1000 * 1000);
    std::string chunk;
    while (chunk.size() < 64 * 1024) chunk += "X-Flood: " + std::string(8000, 'b') + "\r\n";
    long total = 0;
    std::vector<std::thread> threads;
    std::mutex m;
    for (long c = 0; c < connections; ++c) {
        threads.emplace_back([&] {
            net::io_context mine;
            tcp::socket s(mine);
            boost::system::error_code ec;
            s.connect(server(a), ec);
            if (ec) return;
            net::write(s, net::buffer(std::string("GET /healthz HTTP/1.1\r\nHost: x\r\n")), ec);
            long sent = 0;
            while (!ec && sent < bytes) sent += static_cast<long>(net::write(s, net::buffer(chunk), ec));
            std::lock_guard lock(m);
            total += sent;
        });
    }
    for (auto& t : threads) t.join();
    std::printf("sent_mb=%.1f\n", static_cast<double>(total) / 1e6);
    return 0;
}

// --- connects: a burst of new clients --------------------------------------------------------
int connects(const Args& a) {
    raiseFileLimit();
    net::io_context io;
    const long count = number(a, "--count", 1000);
    std::vector<double> waits;
    long failed = 0;
    const std::string request = "GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    struct Client {
        tcp::socket socket;
        char buffer[1024];
        Clock::time_point began;
        explicit Client(net::io_context& io) : socket(io) {}
    };
    std::vector<std::unique_ptr<Client>> clients;
    for (long i = 0; i < count; ++i) clients.push_back(std::make_unique<Client>(io));
    for (auto& c : clients) {
        Client* p = c.get();
        p->began = Clock::now();
        p->socket.async_connect(server(a), [&, p](boost::system::error_code e) {
            if (e) return void(++failed);
            net::async_write(p->socket, net::buffer(request), [&, p](boost::system::error_code w, size_t) {
                if (w) return void(++failed);
                p->socket.async_read_some(net::buffer(p->buffer), [&, p](boost::system::error_code r, size_t) {
                    if (r) return void(++failed);
                    waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - p->began).count());
                });
            });
        });
    }
    net::steady_timer stop(io, std::chrono::seconds(30));
    stop.async_wait([&](boost::system::error_code) { io.stop(); });
    std::thread runner([&] { io.run(); });
    while (static_cast<long>(waits.size()) + failed < count && !io.stopped()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    io.stop();
    runner.join();
    std::sort(waits.begin(), waits.end());
    const double slowest = waits.empty() ? 0 : waits.back();
    const double p99 = waits.empty() ? 0 : waits[std::min(waits.size() - 1, waits.size() * 99 / 100)];
    const long overASecond = std::count_if(waits.begin(), waits.end(), [](double w) { return w >= 1000; });
    std::printf("answered=%zu failed=%ld max_ms=%.1f p99_ms=%.1f over_1s=%ld\n", waits.size(), failed, slowest, p99, overASecond);
    return 0;
}

// --- signups: a crowd within the per-address limits ------------------------------------------
int signups(const Args& a) {
    const long addresses = number(a, "--addresses", 20), each = number(a, "--per-address", 30);
    std::random_device rd;
    const std::string run = std::to_string(rd() % 1000000);
    std::vector<std::thread> threads;
    std::atomic<long> ok{0}, other{0};
    for (long i = 0; i < addresses; ++i) {
        threads.emplace_back([&, i] {
            const std::string from = "127.0.3." + std::to_string(i + 1);
            for (long k = 0; k < each; ++k) {
                nlohmann::ordered_json m;
                m["op"] = "signup";
                m["nuid"] = "f" + run + "x" + std::to_string(i) + "x" + std::to_string(k);
                m["npwd"] = online::GetSha256HashOnly("floodpass");
                m["npub"] = "";
                m["nema"] = "";
                m["nnws"] = "0";
                m["naid"] = "com.vantro.wheel";
                const std::string target = "/activate/mobile_account.php?data=" + engine::Http::formEncode(online::CryptSimple(m.dump())) +
                                           "&aid=com.vantro.wheel";
                net::io_context io;
                tcp::socket s(io);
                boost::system::error_code ec;
                openFrom(s, from);
                s.connect(server(a), ec);
                const std::string req = "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
                if (!ec) net::write(s, net::buffer(req), ec);
                std::string reply;
                char buf[4096];
                while (!ec) {
                    const size_t n = s.read_some(net::buffer(buf), ec);
                    reply.append(buf, n);
                }
                (reply.rfind("HTTP/1.1 200", 0) == 0 ? ok : other)++;
            }
        });
    }
    for (auto& t : threads) t.join();
    std::printf("ok=%ld other=%ld\n", ok.load(), other.load());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: server-load-clients slow|headers|connects|signups --port P ...\n");
        return 2;
    }
    Args a;
    for (int i = 2; i + 1 < argc; i += 2) a[argv[i]] = argv[i + 1];
    const std::string cmd = argv[1];
    if (cmd == "slow") return slow(a);
    if (cmd == "headers") return headers(a);
    if (cmd == "connects") return connects(a);
    if (cmd == "signups") return signups(a);
    std::fprintf(stderr, "server-load-clients: unknown command %s\n", cmd.c_str());
    return 2;
}
