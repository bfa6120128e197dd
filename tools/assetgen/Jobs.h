// The generator's work as a list of independent jobs, one file each, and a runner that
// spreads them over a few threads.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Job {
    std::string file;  ///< relative to the output folder
    std::function<void(const std::string& fullPath)> make;
};

/// Every job that produces the files of assetManifest().
std::vector<Job> allJobs();

/// Runs the jobs on `threads` threads; returns the failures as "file: reason" lines.
std::vector<std::string> runJobs(const std::vector<Job>& jobs, const std::string& outFolder, int threads);

}  // namespace assetgen
