/*
 * Maps a button set to fixed localization keys, visibility and colouring; the keys view string
 * literals, so they stay valid after the layout is copied.
 */
#include "game/ModalButtonsType.h"

ModalLayout modalLayoutFor(ModalButtonsType type) {
    switch (type) {
        // The lone OK sits on the second button; the first one is hidden.
        case ModalButtonsType::OK: return {true, "", false, "CODE.MODAL.BTN.OK", true, true};
        case ModalButtonsType::YESNO: return {true, "CODE.MODAL.BTN.YES", true, "CODE.MODAL.BTN.NO.UPPER", false, true};
        // The second button shares: it says so.
        case ModalButtonsType::RATESHARE: return {true, "CODE.MODAL.BTN.RATE", true, "CODE.MODAL.BTN.SHARE", false, false};
        case ModalButtonsType::EARNNO: return {true, "CODE.MODAL.BTN.EARN", true, "CODE.MODAL.BTN.NO", false, true};
        case ModalButtonsType::OKCANCEL: return {true, "CODE.MODAL.BTN.OK", true, "CODE.MODAL.BTN.CANCEL", false, true};
        case ModalButtonsType::USECANCEL: return {true, "CODE.MODAL.BTN.USE", true, "CODE.MODAL.BTN.CANCEL", false, true};
        // Numbers the enum skips, such as 5 and 7, get this too.
        case ModalButtonsType::YES:
        case ModalButtonsType::NO:
        default: return {};
    }
}
