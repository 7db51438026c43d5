/*
 * Writes a notice into its label and removes the whole owning object on closing.
 */
#include "game/presentation/popup.h"

#include "engine/scene/scene.h"
#include "engine/ui/text.h"

namespace game {

void popup::displayNotice(const std::string& text) {
    if (notification) notification->setText(text);
}

void popup::close() {
    scene().destroy(object());
}

}  // namespace game
