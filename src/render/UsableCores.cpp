/*
 * Counts the processors the calling thread may run on and lowers that to the tightest CPU quota
 * found for the process's cgroups. The quota comes from /proc/self/cgroup: each line that concerns
 * the CPU names a folder, and that folder and its parents are searched for limits. Between these
 * functions 0 means "no limit known", so it is left out of every minimum; a file that cannot be
 * read ends as 0 too, not as an error.
 */
#include "render/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace render {

namespace {
bool readText(const std::string& file, std::string& out) {
    std::ifstream in(file);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool readNumber(const std::string& file, long long& out) {
    std::string text;
    if (!readText(file, text)) return false;
    const char* end = text.data() + text.size();
    const char* first = text.data();
    while (first < end && *first == ' ') ++first;
    // from_chars skips no leading blanks, hence the loop above, and stops at the first character
    // that is no digit, so the newline at the end does no harm. An empty file gives false.
    return std::from_chars(first, end, out).ec == std::errc();
}

// Quota over a folder and every folder above it: the tightest one holds.
unsigned tightest(std::string folder, unsigned (*quotaIn)(const std::string&)) {
    unsigned best = 0;
    while (true) {
        if (const unsigned n = quotaIn(folder); n > 0) best = best == 0 ? n : std::min(best, n);
        const size_t slash = folder.find_last_of('/');
        // "/a/b" is followed by "/a", then by "/", which is looked at once before the loop ends
        // here.
        if (slash == std::string::npos || folder.size() <= 1) break;
        folder.resize(slash);
        if (folder.empty()) folder = "/";
    }
    return best;
}

unsigned v2Quota(const std::string& path) {
    std::string text;
    // The first mount with a readable file decides, even if that file sets no limit. The root path
    // is dropped so that no double slash appears.
    for (const char* mount : {"/sys/fs/cgroup", "/sys/fs/cgroup/unified"})
        if (readText(std::string(mount) + (path == "/" ? "" : path) + "/cpu.max", text)) return coresFromCpuMax(text);
    return 0;
}

unsigned v1Quota(const std::string& path) {
    for (const char* mount : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"}) {
        const std::string folder = std::string(mount) + (path == "/" ? "" : path);
        long long quota = 0, period = 0;
        // Both files must be readable under the same mount; otherwise the next one is tried.
        if (readNumber(folder + "/cpu.cfs_quota_us", quota) && readNumber(folder + "/cpu.cfs_period_us", period))
            return coresFromQuota(quota, period);
    }
    return 0;
}

// The quota of this process's cgroups, v2 and v1; 0 when none limits it.
unsigned cgroupCores() {
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    unsigned best = 0;
    auto keep = [&](unsigned n) {
        if (n > 0) best = best == 0 ? n : std::min(best, n);
    };
    while (std::getline(in, line)) {
        // "0::/path" (v2) or "4:cpu,cpuacct:/path" (v1)
        const size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
        // Only the first two colons split the line, so a path may contain more of them. A line
        // with an empty path is skipped.
        if (b == std::string::npos || b + 1 >= line.size()) continue;
        const std::string controllers = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
        // The commas put around the list below make "cpu" match as a whole name: "cpu,cpuacct" is
        // taken, "cpuset" is not.
        if (controllers.empty())
            keep(tightest(path, v2Quota));
        else if (("," + controllers + ",").find(",cpu,") != std::string::npos)
            keep(tightest(path, v1Quota));
    }
    return best;
}
}  // namespace

unsigned coresFromQuota(long long quota, long long period) {
    // Takes in the -1 of an unlimited v1 group and keeps the division below from a zero period.
    if (quota <= 0 || period <= 0) return 0;
    return static_cast<unsigned>(std::max(1LL, (quota + period - 1) / period));  // 1.5 cores let two threads run
}

unsigned coresFromCpuMax(std::string_view text) {
    const size_t space = text.find(' ');
    if (space == std::string_view::npos) return 0;
    long long quota = 0, period = 0;
    const std::string_view q = text.substr(0, space), p = text.substr(space + 1);
    if (std::from_chars(q.data(), q.data() + q.size(), quota).ec != std::errc()) return 0;  // "max"
    if (std::from_chars(p.data(), p.data() + p.size(), period).ec != std::errc()) return 0;
    return coresFromQuota(quota, period);
}

unsigned usableCores() {
    unsigned cores = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    // Process id 0 means the calling thread, so the answer can differ between threads. If the call
    // fails, cores stays 0 and the next line asks the library, which may also answer 0.
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
    if (cores == 0) cores = std::thread::hardware_concurrency();
    // With 8 processors allowed, a quota of 2 gives 2 and a quota of 16 leaves 8.
    if (const unsigned quota = cgroupCores(); quota > 0) cores = cores == 0 ? quota : std::min(cores, quota);
    return std::max(1u, cores);
}

}  // namespace render
