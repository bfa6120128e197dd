// The real game scene pointed at a game server, with what the leaderboard tests need: the
// screen's parts by name, and a wait for the web requests in flight that holds game time
// still while the server works.
#pragma once
#include "harness/SceneHarness.h"
#include "harness/SettleNetwork.h"

#include "engine/UI.h"
#include "engine/Widgets.h"
#include "online/LeaderBoardsController.h"
#include "progress/VantroUtils.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

class LeaderBoardsScene {
public:
    /// `prefs`: a folder for the player's state (one install), or ":memory:".
    explicit LeaderBoardsScene(const std::string& server, const std::string& salt = "s4ltS4ltS4ltS4ltS4ltS4ltS4ltS4lt",
                               const std::string& prefs = ":memory:")
        : h(config(server, salt, prefs)), g(h.game()), lb(*g.LeaderBoardsGUI->getComponent<LeaderBoardsController>()) {}

    SceneHarness h;
    GameControllerScript& g;
    LeaderBoardsController& lb;

    /// Until no request is in flight: the transfers move on in real time, the game by frames.
    void settleNetwork() {
        if (!::settleNetwork(h)) ADD_FAILURE() << "requests still in flight";
    }
    /// Slides (0.1 s delay, 0.5 s), the requests they start, and the rows dropping in (1.1 s).
    void settle() {
        h.run(0.2);
        settleNetwork();
        h.run(1.2);
        settleNetwork();
    }
    void open() {
        g.gameMenuClick("leaderBoards");
        settle();
    }

    engine::GameObject& at(const std::string& name) const {
        engine::GameObject* o = VantroUtils::Find(g.LeaderBoardsGUI, name, true);
        if (!o) throw std::runtime_error("no object named " + name);
        return *o;
    }
    template <class T>
    T& part(const std::string& name) const {
        T* c = at(name).getComponent<T>();
        if (!c) throw std::runtime_error(name + " lacks the component asked for");
        return *c;
    }
    static std::string textOf(engine::GameObject* o) {
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "(no text)";
    }
    static engine::GameObject* child(engine::GameObject* o, int i) {
        return o && i < o->transform().childCount() ? &o->transform().child(i)->gameObject() : nullptr;
    }
    void click(const std::string& name) { part<engine::Button>(name).click(); }
    void type(const std::string& field, const std::string& text) { part<engine::InputField>(field).setText(text); }
    void setToggle(const std::string& name, bool on) { part<engine::Toggle>(name).setIsOn(on); }

    engine::GameObject* slot(int place) const { return child(lb.BestPlayersAcrossTabs, place - 1); }
    std::string slotScore(int place) const { return textOf(child(slot(place), 0)); }
    std::string slotName(int place) const { return textOf(child(slot(place), 1)); }
    /// The list's rows still standing (rows of an earlier display are destroyed).
    std::vector<engine::GameObject*> rows() const {
        std::vector<engine::GameObject*> out;
        if (engine::GameObject* list = lb.listContainer())
            for (engine::Transform* t : list->transform().children())
                if (!t->gameObject().isDestroyed()) out.push_back(&t->gameObject());
        return out;
    }
    std::string notAvailableText() const { return textOf(child(lb.NotAvailableInfo, 0)); }
    bool shown(engine::GameObject* o) const { return o && o->activeInHierarchy(); }
    std::string tr(const std::string& key) const { return g.tr(key); }

private:
    static SceneHarness::Config config(const std::string& server, const std::string& salt, const std::string& prefs) {
        SceneHarness::Config c;
        c.server = server;
        c.salt = salt;
        c.prefs = prefs;
        return c;
    }
};
