// The real game scene with the info, credits and settings panel at hand, the links pinned to
// known addresses and every share the game asks for recorded.
#pragma once
#include "ui/MenuFixture.h"

#include "engine/Engine.h"
#include "ui/InfoCreditsSettingsController.h"

#include <string>
#include <vector>

struct ShareRequest {
    std::string title, descr, url, text;
    bool withImage = false;
};

struct PanelScene : MenuScene {
    static constexpr const char* SERVER = "http://127.0.0.1:8765";
    static constexpr const char* STORE_PAGE = "https://store.example/vantro-wheel";
    static constexpr const char* FEEDBACK = "feedback@test.example";

    InfoCreditsSettingsController& panel = *g.infoCreditsSetting->getComponent<InfoCreditsSettingsController>();
    std::vector<ShareRequest> shares;

    PanelScene() {
        // Whatever the build configured, the tests know where the links lead.
        VantroUtils::links.serverHost = SERVER;
        VantroUtils::links.storePage = STORE_PAGE;
        VantroUtils::links.feedbackAddress = FEEDBACK;
        VantroUtils::links.share = [this](const std::string& t, const std::string& d, const std::string& u, const std::string& x,
                                          const engine::Sprite* image) {
            shares.push_back({t, d, u, x, image != nullptr});
        };
    }
    engine::GameObject& inPanel(const std::string& name) { return at(g.infoCreditsSetting, name); }
    engine::Button& panelButton(const std::string& name) { return part<engine::Button>(g.infoCreditsSetting, name); }
    void open(int tab) {
        panel.showInfoCreditsPanel(tab);
        settle();
    }
    void close() {
        panel.hideInfoCreditsPanel(false);
        h.run(0.4);
    }
    const std::vector<std::string>& urls() { return h.engine().platform().openedUrls(); }
    bool pixelPerfect() { return h.scene().find("Canvas")->getComponent<engine::Canvas>()->pixelPerfect; }
};
