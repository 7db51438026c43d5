#pragma once

#include <string>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Text;
}

namespace game {

// A notice for the player, made from a template each time one is needed and gone once read:
// displayNotice writes the text into its label, close destroys the popup's object (its
// button and the back key call it).
class popup : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> notification;

    void displayNotice(const std::string& text);
    void close();
};

}  // namespace game
