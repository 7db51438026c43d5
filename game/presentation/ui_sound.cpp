/*
 * Hooks a sound to the click event of the button on the same object; an object without a button
 * gets no listener.
 */
#include "game/presentation/ui_sound.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"

namespace game {

void UISound::awake() {
    MyButton = object().getComponent<engine::ui::Button>();
    if (!MyButton) return;
    // The listener checks a reference at click time, because the button's event may still hold it
    // after this component is gone.
    MyButton->onClick.add([self = engine::Ref<UISound>(*this)] {
        if (self) self->playSound();
    });
}

void UISound::playSound() {
    if (AudioSound) AudioSound->play();
}

}  // namespace game
