// The real game scene with what the menu tests need: objects found by name (shown or not),
// presses that go through the pointer as a mouse's would, and the dialog's answers.
#pragma once
#include "harness/Colors.h"
#include "harness/DialogAnswers.h"
#include "harness/SceneHarness.h"

#include "engine/UI.h"
#include "engine/Widgets.h"
#include "progress/Settings.h"
#include "progress/VantroUtils.h"
#include "ui/ModalController.h"
#include "ui/ScreensOfGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

struct MenuScene : ::testing::Test {
    SceneHarness h;
    GameControllerScript& g = h.game();
    ModalController& m = *gameDialog(&g);

    /// Any object below `root` by name, shown or not.
    static engine::GameObject& at(engine::GameObject* root, const std::string& name) {
        engine::GameObject* o = VantroUtils::Find(root, name, true);
        if (!o) throw std::runtime_error("no object named " + name);
        return *o;
    }
    template <class T>
    static T& part(engine::GameObject* root, const std::string& name) {
        T* c = at(root, name).getComponent<T>();
        if (!c) throw std::runtime_error(name + " lacks the component asked for");
        return *c;
    }
    /// A tap on the middle of a shown element; whatever is drawn on top of it takes it.
    void press(const std::string& name, double thenWait = 0.05) { h.script("press " + name + "\nwait " + std::to_string(thenWait) + "\n"); }
    void answer(const char* result) { answerDialog(m, result); }
    std::string shown() const { return shownDialog(m); }
    std::string dialogText() const { return m.modalDialogYesNoText ? m.modalDialogYesNoText->text : ""; }
    /// Menus slide for half a second after a tenth of a second's delay.
    void settle() { h.run(0.8); }

    static std::string spriteOf(const engine::Image& i) { return i.sprite ? i.sprite->path : "(none)"; }
};
