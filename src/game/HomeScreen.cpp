// The home screen's commands: each of its buttons sends one command string here.
#include "game/GameControllerScript.h"

#include "progress/VantroUtils.h"

#include <cctype>

void GameControllerScript::gameMenuClick(const std::string& menuItem) {
    if (menuItem == "storeBTN") {
        showStore(0);
    } else if (menuItem == EARN_GEMS_COMMAND) {
        isContinuePaused = true;
        std::string text = tr("GUI.GEMS.FREE.50.INFO");
        // The text starts in lower case without a stop (it is also read inside sentences).
        if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        screens().showDialog("EARNGEMS", ModalButtonsType::EARNNO, text + ".", modalResultMethod(), "");
    } else if (menuItem == "sharerateBTN") {
        screens().showDialog("RATE_SHARE", ModalButtonsType::RATESHARE, tr("CODE.MODAL.RATESHARE"), modalResultMethod(), "");
        VantroUtils::RecordAnalyticsScreen("MENU: RATE or SHARE");
    } else if (menuItem == "settingsBTN") {
        screens().showInfoCreditsPanel(0);
    } else if (menuItem == "infoBTN") {
        screens().showInfoCreditsPanel(1);
    } else if (menuItem == "musiconoffBTN") {
        backgroundMusicOnOff();
    } else if (menuItem == "allSoundsMusicOnOff") {
        allSoundsMusicOnOff();
    } else if (menuItem == "leaderBoards") {
        screens().showLeaderBoards();
    }
}
