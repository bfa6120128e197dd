/*
 * Holds at most one encoded replay, in a file or, with no folder set, in memory, until the server
 * gives a final verdict on it. keep stores a replay over the former one and calls retry, which
 * checks that sending is possible and starts send; send logs in, uploads, and has forget remove
 * what was answered. sending_ allows one upload at a time. A failed login or upload leaves the
 * replay waiting for a later retry.
 */
#include "online/ReplayOutbox.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "online/AccountMessages.h"
#include "online/PlayerProfile.h"
#include "protocol/ServerMessages.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
std::string statusOf(const online::ServerReply& reply) {
    // A missing or non-string status reads as empty, which the callers treat as a failure and not
    // as a verdict.
    auto it = reply.json.find("status");
    return it != reply.json.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::string ReplayOutbox::filePath() const { return folder.empty() ? std::string() : (std::filesystem::path(folder) / FILE_NAME).string(); }

void ReplayOutbox::keep(const online::Replay& replay) {
    const std::string bytes = online::encodeReplay(replay);
    // Checked before anything is written, so a replay that is too long leaves the one already
    // waiting in place.
    if (bytes.size() > online::MAX_REPLAY_BYTES) {
        engine::Log::line("replay: the game was longer than the server takes; not kept");
        return;
    }
    if (folder.empty()) {
        memory_ = bytes;
    } else {
        // Written beside and moved over, so a crash never leaves half a replay under the name.
        const std::string path = filePath(), partial = path + ".partial";
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                engine::Log::line("replay: cannot write " + partial + "; it is not kept");
                return;
            }
        }
        // The block above has closed the stream, so its buffer is flushed before the file takes
        // its final name. rename replaces an existing file, which is how a new replay takes over
        // from the old one.
        std::error_code ec;
        std::filesystem::rename(partial, path, ec);
        if (ec) {
            engine::Log::line("replay: cannot keep " + path + ": " + ec.message());
            return;
        }
    }
    retry();
}

std::string ReplayOutbox::waiting() const {
    if (folder.empty()) return memory_;
    std::ifstream in(filePath(), std::ios::binary);
    // A file that cannot be opened counts as nothing waiting, the usual state once forget has
    // removed it.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void ReplayOutbox::forget(const std::string& bytes) {
    // Only the replay that was sent: a better one kept meanwhile still waits.
    if (waiting() != bytes) return;
    if (folder.empty()) {
        memory_.clear();
        return;
    }
    std::error_code ec;
    std::filesystem::remove(filePath(), ec);
}

void ReplayOutbox::retry() {
    if (sending_ || serverHost.empty() || hashSalt.empty()) return;
    PlayerProfile player;
    player.UpdateLocalProfile();
    if (player.login == "?" || player.login.empty()) return;
    std::string bytes = waiting();
    if (bytes.empty()) return;
    // Decoding here stops a damaged file from being sent again and again, and yields the score the
    // upload names.
    auto decoded = online::decodeReplay(bytes);
    if (!decoded) {
        engine::Log::line("replay: the kept replay is damaged (" + decoded.error + "); dropped");
        forget(bytes);
        return;
    }
    // Set before the routine starts, so a second retry during the upload returns at once. Each way
    // out of send must clear it, or no replay would be sent again.
    sending_ = true;
    startRoutine(send(std::move(bytes), decoded.replay->score));
}

// bytes is owned by the routine, since it is needed after the waits: forget compares it with what
// is waiting then.
engine::Routine ReplayOutbox::send(std::string bytes, int score) {
    // Kept from inside the game over, before the new best is in Settings: a frame later it is.
    co_await engine::nextFrame();
    PlayerProfile player;
    player.UpdateLocalProfile();
    // The server proves only what it has stored as the best: the totals go first.
    auto login = engine().http().get(
        online::buildRequestUrl(serverHost, online::ACCOUNT_ENDPOINT, online::logupdMessage(player, applicationId, hashSalt), applicationId),
        online::ACCOUNT_REPLY_LIMIT);
    co_await engine::waitFor(login);
    const auto loginReply = online::acceptReply(login->error(), login->text(), online::ReplyPacking::Packed);
    if (statusOf(loginReply) != "ok") {
        engine::Log::line("replay: the login before sending failed; kept for later");
        sending_ = false;
        co_return;
    }
    const std::string url =
        online::buildRequestUrl(serverHost, online::REPLAY_UPLOAD_ENDPOINT, online::replayUploadMessage(player, score, applicationId), applicationId);
    auto upload = engine().http().post(url, bytes, online::ACCOUNT_REPLY_LIMIT);
    co_await engine::waitFor(upload);
    const auto reply = online::acceptReply(upload->error(), upload->text(), online::ReplyPacking::Packed);
    const std::string verdict = statusOf(reply);
    sending_ = false;
    // Only these four words end the matter. Any other status, or none, falls through to the log
    // line below and the replay stays for the next retry.
    if (verdict == "proven" || verdict == "refused" || verdict == "unverifiable" || verdict == "stale") {
        // Answered for good: sending it again would get the same answer.
        lastVerdict_ = verdict;
        engine::Log::line("replay: the server says " + verdict + " to the replay of " + std::to_string(score));
        forget(bytes);
        co_return;
    }
    engine::Log::line("replay: sending failed (" + (upload->error().empty() ? std::string("no verdict") : upload->error()) +
                      "); kept for later");
}
