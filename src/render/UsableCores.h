// How many cores the drawing may really use: the thread's CPU affinity (taskset, a pinned
// service) and a cgroup's CPU quota (containers, systemd slices), not the machine's count.
#pragma once
#include <string_view>

namespace render {

/// Cores granted by a cgroup v2 "cpu.max" text ("150000 100000" -> 2); 0 when unlimited
/// ("max 100000") or unreadable.
unsigned coresFromCpuMax(std::string_view text);
/// Cores granted by cgroup v1 quota and period in microseconds; 0 when unlimited (-1).
unsigned coresFromQuota(long long quotaMicroseconds, long long periodMicroseconds);
/// The cores the calling thread may run on, capped by its cgroups' quotas; at least 1.
unsigned usableCores();

}  // namespace render
