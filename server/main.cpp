// vantro-server: the game's accounts, rankings, version check and web pages.
#include "server/AdminCommands.h"
#include "server/GameServer.h"
#include "server/ServerOptions.h"
#include "server/simulation/GameSimulation.h"

#include <pthread.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (server::isAdminCommand(args)) {
        return server::runAdminCommand(
            args, [](const char* name) { return std::getenv(name); }, stdout, stderr);
    }
    auto parsed = server::parseServerOptions(args, [](const char* name) { return std::getenv(name); });
    if (!parsed.config) {
        std::fprintf(parsed.help ? stdout : stderr, "%s\n", parsed.message.c_str());
        return parsed.help ? 0 : 2;
    }
    server::attachGameSimulation(*parsed.config);
    const server::ServerConfig& config = *parsed.config;

    // SIGTERM and SIGINT are taken by one thread that stops the server; every other thread
    // (the request pool starts later and inherits the mask) never sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    server::ServerLog log;
    if (!config.logFile.empty() && !log.openFile(config.logFile)) {
        std::fprintf(stderr, "vantro-server: cannot open the log file %s\n", config.logFile.c_str());
        return 1;
    }
    try {
        auto store = server::openStore(config.db, config.pgSchema, config.dbConnections,
                                       std::chrono::milliseconds(config.dbWaitMilliseconds));
        server::GameServer game(*store, config, log);
        const int port = game.bind();
        if (port < 0) {
            log.line("cannot listen on " + config.host + ":" + std::to_string(config.port));
            return 1;
        }
        std::atomic<bool> ended{false};
        std::thread signals([&] {
            for (;;) {
                int signal = 0;
                sigwait(&stopSignals, &signal);
                if (ended) return;
                if (signal == SIGHUP) {  // log rotation: write what is buffered, start a new file
                    if (!log.reopen()) log.line("SIGHUP: cannot reopen " + config.logFile + "; still writing the old file");
                    continue;
                }
                log.line("stopping on signal " + std::to_string(signal));
                game.stop();
                return;
            }
        });
        log.line(std::string("serving ") + (config.tlsCert.empty() ? "http" : "https") + "://" + config.host + ":" + std::to_string(port) +
                 " with the " + store->kind() + " store");
        const bool ok = game.run();
        // Wake the signal thread if the server ended on its own.
        ended = true;
        pthread_kill(signals.native_handle(), SIGTERM);
        signals.join();
        log.line("stopped");
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        log.line(std::string("vantro-server: ") + e.what());
        return 1;
    }
}
