// The web pages the game opens in the browser: the home page with the three rankings and
// the privacy page. Plain HTML rendered on the server; no scripts needed.
#pragma once
#include "server/Store.h"

#include <string>
#include <string_view>
#include <vector>

namespace server {

struct HomePageRankings {
    std::vector<RankingRow> scores, richest, players;
};

/// With `webGame`, the page links the browser build at /play/.
std::string homePage(const HomePageRankings& rankings, bool webGame = false);
std::string privacyPage();
std::string htmlEscape(std::string_view text);

}  // namespace server
