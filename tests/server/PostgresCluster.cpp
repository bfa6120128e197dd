#include "PostgresCluster.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace testing_support {
namespace {

std::string newestPostgresBin() {
    std::string best;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::string bin = e.path().string() + "/bin";
        if (std::filesystem::exists(bin + "/initdb") && bin > best) best = bin;
    }
    return best;
}

// The processes whose parent is `parent`, from /proc.
std::vector<pid_t> childrenOf(pid_t parent) {
    std::vector<pid_t> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(e.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent) out.push_back(std::stoi(name));
    }
    return out;
}

}  // namespace

PostgresCluster::PostgresCluster(const std::string& settings) : settings_(settings) {
    bin_ = newestPostgresBin();
    if (bin_.empty()) {
        why_ = "PostgreSQL is not installed";
        return;
    }
    if (geteuid() == 0) std::system(("chown postgres: " + dir_.path()).c_str());
    if (run("initdb -D " + dir_.path() + "/data -A trust -U postgres -E UTF8 --locale=C.UTF-8 >" + dir_.path() + "/initdb.log 2>&1") != 0) {
        why_ = "initdb failed";
        return;
    }
    std::random_device rd;
    for (int attempt = 0; attempt < 5 && url_.empty(); ++attempt) {
        port_ = 20000 + static_cast<int>(rd() % 10000);
        if (start() && run("createdb -h 127.0.0.1 -p " + std::to_string(port_) + " -U postgres crash") == 0) {
            url_ = "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/crash";
        } else {
            run("pg_ctl -D " + dir_.path() + "/data -m immediate stop >/dev/null 2>&1");
        }
    }
    if (url_.empty()) why_ = "the cluster would not start";
}

PostgresCluster::~PostgresCluster() { run("pg_ctl -D " + dir_.path() + "/data -m immediate stop >/dev/null 2>&1"); }

int PostgresCluster::run(const std::string& command) const {
    const std::string asPostgres = geteuid() == 0 ? "runuser -u postgres -- " : "";
    return std::system((asPostgres + bin_ + "/" + command).c_str());
}

bool PostgresCluster::start() {
    const std::string options =
        "-p " + std::to_string(port_) + " -k " + dir_.path() + " -c listen_addresses=127.0.0.1 -c fsync=on " + settings_;
    return run("pg_ctl -D " + dir_.path() + "/data -l " + dir_.path() + "/log -o '" + options + "' -w -t 60 start >/dev/null 2>&1") == 0;
}

void PostgresCluster::crash() {
    std::ifstream pidFile(dir_.path() + "/data/postmaster.pid");
    pid_t postmaster = 0;
    if (!(pidFile >> postmaster) || postmaster <= 0) return;
    auto victims = childrenOf(postmaster);
    victims.push_back(postmaster);
    for (pid_t p : victims) kill(p, SIGKILL);
    for (int i = 0; i < 500 && kill(postmaster, 0) == 0; ++i) usleep(10000);
}

bool PostgresCluster::restart() { return start(); }

}  // namespace testing_support
