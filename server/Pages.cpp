/*
 * Builds the home and privacy pages as complete HTML strings, with the style sheet placed inside
 * each page. homePage() appends three ranking tables, each made by rankingSection() from rows the
 * caller has already chosen and sorted. Player names are the one piece of free text that enters a
 * page, and they pass through htmlEscape() on the way. Nothing here reads the store or keeps
 * state, so the functions can run on several threads at once.
 */
#include "server/Pages.h"

namespace server {
namespace {

// Shared by both pages and copied into their style element. The class names used below (n, play)
// must match those in the markup; the .play rule matters only when homePage() adds the browser
// link.
const char* STYLE = R"CSS(
body{font-family:DejaVu Sans,Verdana,sans-serif;margin:0;background:#1d2340;color:#f4f4f8}
header{padding:24px 16px;text-align:center;background:#2b3463}
h1{margin:0;font-size:2em}main{display:flex;flex-wrap:wrap;gap:16px;justify-content:center;padding:16px}
section{background:#262d55;border-radius:12px;padding:12px 16px;min-width:280px}
h2{margin:4px 0 10px;font-size:1.2em}table{border-collapse:collapse;width:100%}
td,th{padding:4px 6px;text-align:left}td.n{text-align:right}tr:nth-child(even){background:#2f3766}
footer{text-align:center;padding:16px;font-size:.9em}a{color:#ffd45c}
.play a{display:inline-block;margin-top:6px;padding:12px 28px;border-radius:26px;background:#ffd45c;color:#1d2340;font-weight:bold;text-decoration:none}
)CSS";

// Renders one ranking as a table, or as a short notice when there are no rows. `value` picks the
// number to show and is a plain function pointer, so the lambdas passed in must capture nothing.
// The id and titles are inserted unescaped and therefore have to be fixed markup-free text, as
// they are in homePage().
std::string rankingSection(const char* id, const char* title, const char* valueTitle, const std::vector<RankingRow>& rows,
                           std::int64_t (*value)(const RankingRow&)) {
    std::string html = "<section id=\"";
    html += id;
    html += "\"><h2>";
    html += title;
    html += "</h2>";
    if (rows.empty()) {
        html += "<p class=\"empty\">No players yet.</p></section>";
        return html;
    }
    html += "<table><thead><tr><th>#</th><th>Player</th><th>";
    html += valueTitle;
    html += "</th></tr></thead><tbody>";
    int place = 0;
    for (const auto& row : rows) {
        // An account with an empty public name is shown under its login, so the player cell is
        // blank only if both are empty.
        const std::string& name = row.publicName.empty() ? row.login : row.publicName;
        // Places follow the order of the rows and are not shared: two players with 500 points each
        // in the first two rows get places 1 and 2.
        html += "<tr><td class=\"n\">" + std::to_string(++place) + "</td><td class=\"player\">" + htmlEscape(name) +
                "</td><td class=\"n value\">" + std::to_string(value(row)) + "</td></tr>";
    }
    html += "</tbody></table></section>";
    return html;
}

}  // namespace

// Replaces the five characters that have a meaning in HTML text or quoted attributes and copies
// every other byte, so UTF-8 names pass unchanged. For example, <b> becomes &lt;b&gt;. It must be
// applied once: a second pass would turn &lt; into &amp;lt;.
std::string htmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string homePage(const HomePageRankings& r, bool webGame) {
    std::string html =
        "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
        "<title>Vantro Wheel</title><style>";
    html += STYLE;
    html +=
        "</style></head><body><header><h1>Vantro Wheel</h1>"
        "<p>Tap to drop the ball on the segment of its own colour. Seventeen stages, free play "
        "and online rankings.</p>";
    if (webGame) html += "<p class=\"play\"><a href=\"/play/\">Play in your browser</a></p>";
    html += "</header><main>";
    // Each lambda has to return the field its list was sorted by, or the numbers shown would not
    // fall in step with the places.
    html += rankingSection("scores", "Top scores", "High score", r.scores, [](const RankingRow& x) { return x.highscore; });
    html += rankingSection("richest", "Richest players", "Gems", r.richest, [](const RankingRow& x) { return x.gems; });
    html += rankingSection("players", "Top players", "Games played", r.players, [](const RankingRow& x) { return x.gamesPlayed; });
    html += "</main><footer><a href=\"/mobile/privacy-vantro.html\">Privacy</a></footer></body></html>";
    return html;
}

// Fixed text with no input, so nothing needs escaping. Its list of stored data describes the
// accounts table, and its deletion paragraph describes what the stores erase.
std::string privacyPage() {
    std::string html =
        "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
        "<title>Vantro Wheel: privacy</title><style>";
    html += STYLE;
    html += R"HTML(</style></head><body><header><h1>Privacy</h1></header><main><section>
<h2>What the game server stores</h2>
<p>Only players who create an online account are known to the server. For each account it keeps:</p>
<ul>
<li>the user name and the public name, to show the account on the rankings;</li>
<li>a slow, salted hash (argon2id) of the digest of the password, to check logins; the password
itself never leaves the device, and its digest is never stored or logged as sent;</li>
<li>the e-mail address, when given, and whether the player asked for the newsletter;</li>
<li>the totals the game reports (high score, gems, games played, time played), the platform and
the time of the last update, to build the rankings by period and platform;</li>
<li>the time the account was created.</li>
</ul>
<p>Each request is logged with the address it came from, the page asked for and the answer's
status, to keep the service running and to stop abuse; no message contents, passwords or
digests are written to the log.</p>
<p>The game plays without an account. Nothing is shared with other companies, and no
cookies are used.</p>
<h2>Your data, and deleting it</h2>
<p>To receive a copy of everything stored about your account, or to have the account deleted,
send a message with the game's feedback button (settings, information tab) naming your user
name and what you ask for. A deleted account's user name, public name, e-mail address,
password hash and totals are erased and it leaves every ranking within a few seconds; the
user name is then free for anyone. A copy comes to you as one JSON file.</p>
</section></main><footer><a href="/mobile/vantro/">Back to the game's page</a></footer></body></html>)HTML";
    return html;
}

}  // namespace server
