// What the game's dialog shows and the answers a player gives it, for the tests of the
// questions the game asks.
#pragma once
#include "engine/Lookup.h"
#include "engine/Widgets.h"
#include "ui/ModalController.h"

#include <stdexcept>
#include <string>

/// The id of the question shown, or "(closed)".
inline std::string shownDialog(const ModalController& m) { return m.isModalVisible() ? m.messageID : "(closed)"; }

/// Presses the dialog's "YES" or "NO" button.
inline void answerDialog(ModalController& m, const std::string& result) {
    auto* button = engine::childComponent<engine::Button>(&m.gameObject(), result == "YES" ? "YesBTN" : "NoBTN");
    if (!button) throw std::runtime_error("the dialog has no button for " + result);
    button->click();
}
