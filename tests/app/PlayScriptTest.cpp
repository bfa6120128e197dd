// scripts/play as `make play` runs it: the local server and the game pointed at it.
#include "harness/TempFolder.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A listening socket on a port the system picked, held for the test.
struct Listener {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    Listener() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(fd, 4) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
    }
    ~Listener() { close(fd); }
};
}  // namespace

TEST(PlayScript, ATakenPortIsNamedAndTheServerAndGameMoveToAFreeOne) {
    Listener taken;
    ASSERT_GT(taken.port, 0);
    TempFolder temp;
    // A build folder of its own with the real server, so its salt and data stay in the test's
    // folder, and a stand-in game that writes down what it was started with.
    const fs::path build = temp.path() / "build";
    fs::create_directories(build / "src/app");
    fs::create_directories(build / "server");
    fs::create_symlink(VANTRO_SERVER_BINARY, build / "server/vantro-server");
    const fs::path game = build / "src/app/vantro-wheel";
    std::ofstream(game) << "#!/bin/sh\necho \"$@\" >'" << temp.file("game-args.txt") << "'\n";
    fs::permissions(game, fs::perms::owner_all);
    const std::string cmd = "VANTRO_PLAY_PORT=" + std::to_string(taken.port) + " DISPLAY= WAYLAND_DISPLAY= '" +
                            VANTRO_SOURCE_DIR + "/scripts/play' '" + build.string() + "' >'" + temp.file("out.txt") + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << readAll(temp.file("out.txt"));
    const std::string out = readAll(temp.file("out.txt"));
    EXPECT_NE(out.find("port " + std::to_string(taken.port) + " is taken"), std::string::npos) << out;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("uses port ([0-9]+) instead"))) << out;
    const std::string port = m[1];
    EXPECT_NE(port, std::to_string(taken.port));
    const std::string serverLog = readAll(build / "server-data/server.log");
    EXPECT_NE(serverLog.find("127.0.0.1:" + port), std::string::npos) << serverLog;
    const std::string args = readAll(temp.file("game-args.txt"));
    EXPECT_NE(args.find("--server http://127.0.0.1:" + port + " "), std::string::npos) << "the game follows: " << args;
}
