// The one modal dialog of the game: a message and two buttons on a panel over a backdrop.
// A caller names the dialog, picks a button layout, passes the localized message and a
// parameter and gets (id, "YES"/"NO", parameter) back; the dialog never closes by itself.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/UI.h"
#include "game/ModalButtonsType.h"
#include "game/Overlay.h"
#include "game/OverlayHost.h"

#include <functional>
#include <string>

class ModalController : public engine::Component, public Overlay {
public:
    static constexpr float PARKED_X = 6.8f, PARKED_Y = 3.6f;  // world units, while hidden
    static constexpr float DROP_Y = -6.0f;                    // where the close animation falls to
    static constexpr float SLIDE_SECONDS = 0.5f;

    engine::GameObject* modalDialogYesNo = nullptr;  // the panel (this component's object)
    engine::Text* modalDialogYesNoText = nullptr;
    bool isThisModalVisible = false;
    DialogResultMethod calledMethod;
    std::string messageID;
    std::string parameters;
    OverlayHost* gameController = nullptr;  // the game behind this screen
    bool clickNoOnBackButton = false;

    void ShowModalYesNo(const std::string& id, ModalButtonsType yesnoButtons, const std::string& questionTxt, DialogResultMethod method,
                        const std::string& param);
    /// Drops the panel out of sight; the result method is not called.
    void CloseModalYesNo();
    /// The back key: "NO" where the layout says so, otherwise a plain close.
    void closeOrClickNO();
    /// Reports a button to the result method; the dialog stays until the receiver closes it.
    void buttonClicked(const std::string& btnval);
    /// The end of the close animation: the backdrop goes and the panel is parked.
    void resetModalPosition();

    bool isModalVisible() const { return isThisModalVisible; }
    /// Also sets the game's pause flag: on while shown, and when closed whatever the other
    /// overlays still ask for.
    void setModalVisible(bool visible);

    bool isOverlayVisible() const override { return isThisModalVisible; }

private:
    engine::GameObject* panel() const { return modalDialogYesNo ? modalDialogYesNo : &gameObject(); }
    engine::GameObject* backdrop() const;
    void setButton(const char* name, std::string_view key, bool highlighted, bool visible);
    void placeButtons();
};
