/*
 * Creates a text that starts empty and, when the controller has a translator, binds it to the key
 * so that the translated caption is written at once.
 */
#include "game/scene/Label.h"

#include "game/GameControllerScript.h"
#include "l10n/LocalizedLabel.h"

namespace uibuild {

engine::Text& label(engine::Scene& s, GameControllerScript& c, engine::GameObject& parent, const std::string& name, engine::Vec2 at,
                    int fontSize, const std::string& key, engine::Vec2 box) {
    engine::Text& t = text(s, name, parent, at, fontSize, "", box);
    if (c.translator) LocalizedLabel::bind(t.gameObject(), *c.translator, key);
    return t;
}

}  // namespace uibuild
