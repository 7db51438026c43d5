/*
 * Clicks from the pointer and from code share this usable() check.
 */
#include "engine/ui/button.h"

namespace engine::ui {

bool Button::click() {
    if (!usable()) return false;
    onClick.raise();
    return true;
}

}  // namespace engine::ui
