// Dependencies run one way: screens -> game core -> progress, themes, l10n, protocol ->
// engine; render and the browser backend sit on the engine and only the app uses them; the
// server never sees a screen. Checked on every include of the sources and every link CMake
// knows of.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Layers shared by the upper folders; game may use exactly these, and the larger sets start from a
// copy of them. It has to stand before MAY_USE, because globals of one file are initialised in the
// order they are written.
const std::set<std::string> BASE = {"engine", "protocol", "themes", "progress", "l10n"};
// The set comes in by value, so BASE itself is not changed: with(BASE, {"game"}) returns a new set
// of six names.
std::set<std::string> with(std::set<std::string> s, std::initializer_list<const char*> more) {
    for (const char* m : more) s.insert(m);
    return s;
}

// What each folder may use besides itself.
const std::map<std::string, std::set<std::string>> MAY_USE = {
    {"engine", {}},
    {"protocol", {"engine"}},
    {"themes", {"engine"}},
    {"progress", {"engine", "protocol"}},
    {"l10n", {"engine", "progress"}},
    {"game", BASE},
    {"ui", with(BASE, {"game"})},
    {"online", with(BASE, {"game", "ui"})},
    {"render", {"engine"}},
    {"web", {"engine"}},
    {"app", with(BASE, {"game", "ui", "online", "render", "web"})},
    {"server", with(BASE, {"game"})},
    {"assetgen", {"engine", "themes"}},
    {"assets", {"engine", "themes"}},
};

// Keeps the last part of the path, so a target in a folder nested below a layer would yield the
// nested folder's name and not the layer's.
std::string layerOfFolder(const std::string& folder) {
    // "src/ui" -> "ui", "tools/assetgen" -> "assetgen", "server" -> "server"
    return fs::path(folder).filename().string();
}

// One breach: where is a file and line or a target, what is the offending include or link.
struct Violation {
    std::string where, what;
};

/// Includes of a layer the including folder may not use.
std::vector<Violation> upwardIncludes(const std::string& layer, const std::string& file, std::istream& text) {
    // Matches a quoted include that names a folder and captures the first folder of its path.
    // Angle-bracket includes and plain "X.h" ones do not match, so a header beside its includer is
    // not looked at.
    static const std::regex include(R"(^\s*#\s*include\s*"([A-Za-z0-9_]+)/)");
    std::vector<Violation> out;
    // at() throws for a layer missing from the table, so callers with layers from outside look it
    // up first. Permissions are not inherited: l10n may use progress, but not the protocol that
    // progress uses.
    const auto& allowed = MAY_USE.at(layer);
    std::string line;
    for (int n = 1; std::getline(text, line); ++n) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string used = m[1];
        // Passes the layer itself, folders the table does not list (such as harness) and allowed
        // layers. For game, "ui/ModalController.h" gives ui, which is listed but not in BASE, so
        // it is reported.
        if (used == layer || !MAY_USE.count(used) || allowed.count(used)) continue;
        out.push_back({file + ":" + std::to_string(n), line});
    }
    return out;
}

std::string describe(const std::vector<Violation>& v) {
    std::string s;
    for (auto& x : v) s += "  " + x.where + ": " + x.what + "\n";
    return s;
}
}  // namespace

TEST(Layering, AnIncludeOfAHigherLayerIsCaughtAndOneOfALowerIsNot) {
    struct Row {
        const char* layer;
        const char* line;
        bool upward;
    };
    // Runs the checker on single lines with known answers, among them a spaced-out directive, a
    // system header and a folder outside the table.
    for (Row r : {Row{"game", "#include \"ui/ModalController.h\"", true}, Row{"game", "#include \"progress/Settings.h\"", false},
                  Row{"engine", "  #  include \"game/Overlay.h\"", true}, Row{"ui", "#include \"online/X.h\"", true},
                  Row{"ui", "#include \"game/GameScreens.h\"", false}, Row{"server", "#include \"app/Options.h\"", true},
                  Row{"render", "#include <SDL.h>", false}, Row{"game", "#include \"harness/X.h\"", false}}) {
        std::istringstream text(r.line);
        EXPECT_EQ(upwardIncludes(r.layer, "f.cpp", text).size(), r.upward ? 1u : 0u) << r.layer << " " << r.line;
    }
}

TEST(Layering, NoSourceIncludesAHeaderOfALayerAboveIt) {
    const fs::path root = VANTRO_SOURCE_DIR;
    std::vector<Violation> found;
    int files = 0;
    for (const char* top : {"src", "server", "tools/assetgen"}) {
        // The iterator throws when a top folder does not exist, so a moved folder fails the test
        // instead of being skipped.
        for (auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            const fs::path rel = fs::relative(entry.path(), root);
            // The layer is the folder right under src/ (or server, or the tool).
            auto part = rel.begin();
            // For "src/ui/X.cpp" the first part is "src" and the next "ui". A file lying directly
            // in src/ would give its own name and fail the assertion below. Under server and
            // tools/assetgen, subfolders all count as the one layer.
            const std::string layer = std::string(top) == "src" ? (++part)->string() : layerOfFolder(top);
            ASSERT_TRUE(MAY_USE.count(layer)) << rel << ": a folder the layering does not know; give it its place";
            std::ifstream text(entry.path());
            auto v = upwardIncludes(layer, rel.string(), text);
            found.insert(found.end(), v.begin(), v.end());
            ++files;
        }
    }
    // Without a floor on the count, a walk that found no sources would pass with no violations.
    EXPECT_GT(files, 100);
    EXPECT_TRUE(found.empty()) << "includes of a layer above:\n" << describe(found);
}

TEST(Layering, NoTargetLinksALayerAboveIt) {
    std::ifstream graph(VANTRO_LINK_GRAPH_FILE);
    ASSERT_TRUE(graph) << VANTRO_LINK_GRAPH_FILE;
    std::map<std::string, std::string> layerOf;  // target -> layer
    // Links are collected first and judged after the whole graph is read, since a target may link
    // one that is listed further down.
    std::vector<std::pair<std::string, std::vector<std::string>>> links;
    std::string line;
    while (std::getline(graph, line)) {
        std::istringstream in(line);
        std::string folder, target, lib;
        // A line holds a folder, a target and then any number of libraries; one with fewer than
        // two words is skipped.
        if (!(in >> folder >> target)) continue;
        layerOf[target] = layerOfFolder(folder);
        links.push_back({target, {}});
        while (in >> lib) links.back().second.push_back(lib);
    }
    ASSERT_TRUE(layerOf.count("vantro_game") && layerOf.count("vantro_ui")) << "the graph lacks the game's targets";
    std::vector<Violation> found;
    for (auto& [target, libs] : links) {
        const std::string& layer = layerOf[target];
        ASSERT_TRUE(MAY_USE.count(layer)) << target << " is in a folder the layering does not know";
        for (auto& lib : libs) {
            auto it = layerOf.find(lib);
            // A library that is not itself a target in the graph has no layer and is passed over;
            // links within a layer are fine too.
            if (it == layerOf.end() || it->second == layer || MAY_USE.at(layer).count(it->second)) continue;
            found.push_back({target + " (" + layer + ")", "links " + lib + " (" + it->second + ")"});
        }
    }
    EXPECT_TRUE(found.empty()) << "links to a layer above:\n" << describe(found);
}
