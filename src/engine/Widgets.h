// Interactive UI widgets: buttons, toggles, sliders and text input fields.
#pragma once
#include "engine/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Text;

/// Something the event system can press and select.
class Selectable : public Component {
public:
    bool interactable = true;
    /// Interactable and not under a fade group that turned interaction off.
    bool isInteractable() const;
};

class Button : public Selectable {
public:
    void addListener(std::function<void()> f) { onClick_.push_back(std::move(f)); }
    void removeAllListeners() { onClick_.clear(); }
    /// Presses the button as the player would: nothing when it is not interactable.
    void click();
    int clickCount() const { return clicks_; }

private:
    std::vector<std::function<void()>> onClick_;
    int clicks_ = 0;
};

class GameObject;

class Toggle : public Selectable {
public:
    bool isOn() const { return isOn_; }
    /// The object shown exactly while the toggle is on (its check mark); may be none.
    void setGraphic(GameObject* graphic);
    GameObject* graphic() const { return graphic_; }
    /// Changes the state; listeners hear it when `notify` is set and the state changed.
    void setIsOn(bool on, bool notify = true);
    void addListener(std::function<void(bool)> f) { onValueChanged_.push_back(std::move(f)); }
    void click() {
        if (isInteractable()) setIsOn(!isOn_);
    }

private:
    void showGraphic() const;

    bool isOn_ = false;
    GameObject* graphic_ = nullptr;
    std::vector<std::function<void(bool)>> onValueChanged_;
};

class Slider : public Selectable {
public:
    float minValue = 0, maxValue = 1;
    float value() const { return value_; }
    void setValue(float v, bool notify = true);
    void addListener(std::function<void(float)> f) { onValueChanged_.push_back(std::move(f)); }

private:
    float value_ = 0;
    std::vector<std::function<void(float)>> onValueChanged_;
};

class InputField : public Selectable {
public:
    enum class ContentType { Standard, Password, Email, IntegerNumber };
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;         // 0: none
    std::string placeholder;        // shown when the text is empty
    Text* textComponent = nullptr;  // where the (masked) text is shown

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    /// What the screen shows: stars for a password.
    std::string displayText() const;
    /// Typing ends: the end-edit listeners run.
    void submit();
    void addEndEditListener(std::function<void(const std::string&)> f) { onEndEdit_.push_back(std::move(f)); }
    /// Runs whenever the text changes (each typed character, a cleared field).
    void addValueChangedListener(std::function<void(const std::string&)> f) { onValueChanged_.push_back(std::move(f)); }
    bool isFocused = false;

private:
    std::string text_;
    std::vector<std::function<void(const std::string&)>> onValueChanged_;
    std::vector<std::function<void(const std::string&)>> onEndEdit_;
};

}  // namespace engine
