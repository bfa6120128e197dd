// Sends the replay of a game that raised the player's high score, so the server can prove it.
// Play never waits for it: the replay is kept in the player's data folder first (one, the
// latest best, so it never grows) and sent in the background once the player is logged in;
// a send that fails stays kept and is tried again at the next start and after the next
// successful login.
#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"
#include "progress/AppConfig.h"
#include "protocol/Replay.h"

#include <string>

class ReplayOutbox : public engine::Component {
public:
    static constexpr const char* FILE_NAME = "waiting-replay.vwr";

    std::string serverHost;  // "" : no server, nothing is sent
    std::string hashSalt;    // the totals go first, and only with it
    std::string applicationId = AppConfig::APP_ID;
    std::string folder;      // where the waiting replay is kept ("" : nowhere)

    /// A game raised the high score: keeps its replay and sends it when it can.
    void keep(const online::Replay& replay);
    /// Sends the waiting replay when there is one, the player has an account and no send runs.
    void retry();
    /// The waiting replay's bytes ("" when none).
    std::string waiting() const;
    bool isSending() const { return sending_; }
    /// The server's word on the last replay sent ("proven", "refused", ...; "" before any).
    const std::string& lastVerdict() const { return lastVerdict_; }

protected:
    void start() override { retry(); }

private:
    engine::Routine send(std::string bytes, int score);
    std::string filePath() const;
    void forget(const std::string& bytes);

    bool sending_ = false;
    std::string lastVerdict_;
    std::string memory_;  // the waiting replay when there is no folder
};
