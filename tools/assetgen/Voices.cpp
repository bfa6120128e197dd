/*
 * Speaks a text into a WAV file by running espeak-ng and waiting for it. The output goes to a
 * temporary name first and is renamed on success, so a failed run leaves no half-written target.
 */
#include "Voices.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Canvas.h"

extern char** environ;

namespace assetgen {

void speak(std::string_view voice, std::string_view text, const std::string& file) {
    ensureParentFolder(file);
    // The thread's hash keeps parallel jobs from sharing a temporary file.
    std::string tmp = file + ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + ".wav";
    // Arguments go straight to the program: no shell ever sees the text.
    std::vector<std::string> args = {"espeak-ng", "-v", std::string(voice), "-s", "150", "-p", "60", "-a", "160",
                                     "-w",        tmp,  std::string(text)};
    std::vector<char*> argv;
    // These pointers reach into args, which must stay unchanged until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "espeak-ng", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot run espeak-ng (is the espeak-ng package installed?)");
    int status = 0;
    // A signal can interrupt the wait, so it is repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    std::error_code ec;
    // Output under 1000 bytes counts as failure even when the exit status is 0.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::filesystem::file_size(tmp, ec) < 1000) {
        std::filesystem::remove(tmp, ec);
        throw std::runtime_error("espeak-ng failed for " + file);
    }
    std::filesystem::rename(tmp, file);
}

}  // namespace assetgen
