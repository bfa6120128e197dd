// The button layouts of the modal dialog: what each button reads, how it is coloured, and
// whether the back key answers "NO" or only closes.
#pragma once
#include <functional>
#include <string>
#include <string_view>

/// Where a dialog reports its answer: (dialog id, "YES"/"NO", the parameter it was shown with).
using DialogResultMethod = std::function<void(const std::string& id, const std::string& result, const std::string& param)>;

enum class ModalButtonsType {
    YES = 0,
    NO = 1,
    OK = 2,
    YESNO = 3,
    RATESHARE = 4,
    EARNNO = 6,
    OKCANCEL = 8,
    USECANCEL = 9,
};

struct ModalLayout {
    /// False for YES and NO: the buttons keep whatever they showed last.
    bool setsButtons = false;
    std::string_view yesKey;  // localization key of the first button
    bool yesVisible = true;
    std::string_view noKey;  // localization key of the second button
    /// The second button gets the highlight colour (only the lone OK button), else grayed.
    bool noHighlighted = false;
    bool clickNoOnBackButton = false;
};

/// The layout of a button set; an unknown value behaves like YES (buttons left as they were).
ModalLayout modalLayoutFor(ModalButtonsType type);
