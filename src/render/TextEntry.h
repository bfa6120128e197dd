// Typing into the UI's input fields from the keyboard: which field takes the keys, what a
// field of each content type accepts, and erasing by whole letters.
#pragma once
#include <string>

namespace engine {
class InputField;
class Scene;
}  // namespace engine

namespace render {

/// The field the player is typing into, or null.
engine::InputField* focusedField(engine::Scene& scene);
/// Appends typed UTF-8 text, keeping only what the field's content type allows; the
/// field's character limit holds.
void typeInto(engine::InputField& field, const std::string& typed);
/// Removes the last letter (a whole UTF-8 sequence).
void eraseLast(engine::InputField& field);
/// Typing ends (Enter, or a press elsewhere): the field's end-edit listeners run.
void finishTyping(engine::InputField& field);

}  // namespace render
