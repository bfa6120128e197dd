// The leaderboards screen: tabs, the user-info strip, the podium, the list and its row
// template, the not-available box, the buttons, the filter panel and the login and
// registration panel (LeaderBoardsLogin.cpp).
#pragma once
#include "engine/Scene.h"

#include <string>

class GameControllerScript;
class LeaderBoardsController;

struct LeaderBoardsConfig {
    std::string serverHost;  // "" without a server
    std::string hashSalt;
};

LeaderBoardsController& buildLeaderBoards(engine::Scene& scene, engine::GameObject& canvas, GameControllerScript& controller,
                                          const LeaderBoardsConfig& config);

/// The login and registration panel under `screen` (LeaderBoardsLogin.cpp).
void buildLoginRegisterPanel(engine::Scene& scene, engine::GameObject& screen, GameControllerScript& controller,
                             LeaderBoardsController& boards);
