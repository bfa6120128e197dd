// What an operator installs beside the binary: the systemd unit and the container image.
#include "TestStores.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct CommandResult {
    int code = -1;
    std::string output;  // stdout and stderr together
};

CommandResult run(const std::string& command) {
    CommandResult r;
    std::FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0;) r.output.append(buffer.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

bool have(const std::string& program) { return run("command -v " + program).code == 0; }

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Deploy, TheSystemdUnitVerifiesAndIsHardened) {
    if (!have("systemd-analyze")) GTEST_SKIP() << "systemd-analyze is not installed (package systemd)";
    testing_support::TempDir dir;
    std::string unit = readFile(std::string(VANTRO_SOURCE_DIR) + "/server/deploy/vantro-server.service.in");
    ASSERT_FALSE(unit.empty());
    const std::string placeholder = "@VANTRO_SERVER_PATH@";
    unit.replace(unit.find(placeholder), placeholder.size(), VANTRO_SERVER_BINARY);
    const std::string path = dir.path() + "/vantro-server.service";
    std::ofstream(path) << unit;
    // Any complaint counts: systemd only warns about a misspelt or unknown setting.
    const CommandResult verify = run("systemd-analyze verify --man=no " + path);
    EXPECT_EQ(verify.code, 0) << verify.output;
    EXPECT_EQ(verify.output, "");
    for (const char* line : {"DynamicUser=yes", "ProtectSystem=strict", "StateDirectory=vantro-server", "NoNewPrivileges=yes",
                             "ExecReload=/bin/kill -HUP $MAINPID", "LoadCredential=salt:"}) {
        EXPECT_NE(unit.find(line), std::string::npos) << line;
    }
}

TEST(Deploy, TheContainerImageServesFromItsVolume) {
    if (!have("podman")) GTEST_SKIP() << "podman is not installed";
    // A normal user's podman outside a login session puts its runtime folders in TMPDIR and
    // writes their places into its store, to be made again by every later run.
    if (geteuid() != 0 && !std::getenv("XDG_RUNTIME_DIR"))
        GTEST_SKIP() << "podman needs a login session of this user here (XDG_RUNTIME_DIR is not set)";
    testing_support::TempDir dir;
    // Where podman cannot build even an empty image (no user namespaces or no remounts in a
    // chroot, say), that is the machine's limit, said in podman's own words.
    run("mkdir " + dir.path() + "/probe && touch " + dir.path() + "/probe/empty");
    std::ofstream(dir.path() + "/probe/Containerfile") << "FROM scratch\nCOPY empty /empty\n";
    const std::string probeTag = "localhost/vantro-probe:" + testing_support::randomHex(4);
    const CommandResult probe = run("podman build -q -t " + probeTag + " " + dir.path() + "/probe");
    run("podman rmi -f " + probeTag);
    if (probe.code != 0) GTEST_SKIP() << "podman cannot build images here: " << probe.output;
    const std::string build = std::string(VANTRO_SERVER_BINARY).substr(0, std::string(VANTRO_SERVER_BINARY).rfind("/server/"));
    const std::string tag = "localhost/vantro-server-test:" + testing_support::randomHex(4);
    const CommandResult image = run(std::string(VANTRO_SOURCE_DIR) + "/scripts/container-image " + build + " " + tag);
    ASSERT_EQ(image.code, 0) << image.output;
    // The salt stays private: podman hands it to the container's user as a secret of mode 0400.
    testing_support::writePrivateFile(dir.path() + "/salt", testing_support::randomHex(16) + "\n");
    const std::string secret = "vantro-test-salt-" + testing_support::randomHex(4);
    ASSERT_EQ(run("podman secret create " + secret + " " + dir.path() + "/salt").code, 0);
    run("mkdir -p " + dir.path() + "/data && chmod 0777 " + dir.path() + "/data");
    const int port = 20000 + static_cast<int>(std::stoul(testing_support::randomHex(2), nullptr, 16)) * 20;
    const std::string name = "vantro-test-" + testing_support::randomHex(4);
    const CommandResult started =
        run("podman run -d --name " + name + " --network host -e VANTRO_LISTEN=127.0.0.1:" + std::to_string(port) + " -v " + dir.path() +
            "/data:/data --secret " + secret + ",target=salt,uid=65534,gid=65534,mode=0400 " + tag);
    struct Cleanup {
        std::string name, tag, secret;
        ~Cleanup() { run("podman rm -f " + name + "; podman rmi -f " + tag + "; podman secret rm " + secret); }
    } cleanup{name, tag, secret};
    if (started.code != 0) GTEST_SKIP() << "podman cannot start containers here: " << started.output;
    httplib::Client client("127.0.0.1", port);
    bool answered = false;
    for (int i = 0; i < 100 && !answered; ++i) {
        auto res = client.Get("/healthz");
        answered = res && res->status == 200;
        if (!answered) std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(answered) << run("podman logs " + name).output;
    EXPECT_TRUE(std::ifstream(dir.path() + "/data/accounts.db").good()) << "the store lives in the volume";
}

}  // namespace
