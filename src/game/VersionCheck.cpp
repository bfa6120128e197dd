// The check for a newer release against the game server, and the reminder to rate the game.
// The server decides whether an update exists; the game only reads its answer.
#include "game/GameControllerScript.h"

#include "engine/Engine.h"
#include "l10n/FormatText.h"
#include "progress/AppConfig.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "protocol/ServerMessages.h"

#include <nlohmann/json.hpp>

namespace {
constexpr size_t LOGGED_BODY_LIMIT = 200;  // a reply is logged, but never a whole page of it

std::string forLog(const std::string& body) {
    if (body.size() <= LOGGED_BODY_LIMIT) return body;
    return body.substr(0, LOGGED_BODY_LIMIT) + "... (" + std::to_string(body.size()) + " bytes)";
}
}  // namespace

engine::Routine GameControllerScript::IsNewVersionAvailableCheck() {
    while (!Settings::wasVersionChecked) {
        if (serverHost.empty()) {
            // Nothing to ask, now or in a minute.
            VantroUtils::MyLogger("checkversion error: no game server address");
            co_return;
        }
        const std::string url =
            online::buildVersionCheckUrl(serverHost, AppConfig::APP_ID, AppConfig::APP_VERSION, VantroUtils::GetUniqueStringVal());
        engine::HttpHandle request = engine().http().get(url, online::VERSION_REPLY_LIMIT);
        co_await engine::waitFor(request);
        if (!readVersionReply(request->error(), request->text())) co_await engine::waitSeconds(VERSION_RETRY_SECONDS);
    }
}

bool GameControllerScript::readVersionReply(const std::string& transportError, const std::string& body) {
    if (!transportError.empty()) {
        VantroUtils::MyLogger("checkversion error: " + transportError);
        return false;
    }
    VantroUtils::MyLogger("checkversion: " + forLog(body));
    Settings::wasVersionChecked = true;
    if (body == "error") return true;
    if (body.empty() || body.front() != '{') {
        VantroUtils::MyLogger("error no json");
        return true;
    }
    const auto reply = nlohmann::json::parse(body, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) {
        VantroUtils::MyLogger("error no json");
        return true;
    }
    const auto newest = reply.find("newest_version");
    const auto update = reply.find("update_available");
    // Half an answer is no answer: an update is offered only when both members make sense.
    if (newest == reply.end() || !newest->is_string() || update == reply.end() || !update->is_boolean()) {
        VantroUtils::MyLogger("checkversion: the reply lacks newest_version or update_available");
        return true;
    }
    Settings::newestVersionAvailable = newest->get<std::string>();
    Settings::isUpdateAvailable = update->get<bool>();
    return true;
}

bool GameControllerScript::isRateReminderDue() {
    const int runs = Settings::gameRunCounter;
    return !Settings::userHasRatedTheApp && runs != 0 && (runs == 5 || runs % 10 == 0);
}

engine::Routine GameControllerScript::showRateReminder() {
    co_await engine::waitSeconds(RATE_REMINDER_DELAY);
    screens().showDialog("RATE_PROMPT", ModalButtonsType::YESNO,
                         formatText(tr("CODE.MODAL.RATINGREMINDER"), {static_cast<long long>(Settings::gameRunCounter)}),
                         modalResultMethod(), "");
}
