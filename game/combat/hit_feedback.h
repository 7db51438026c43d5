#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"
#include "game/combat/hit_report.h"

namespace engine::ui {
class Canvas;
class Text;
}  // namespace engine::ui

namespace game {

// What every hit shows on the HUD: the damage dealt as a number that rises from the victim and
// fades, in the colour of the weapon's element and larger for a bonus hit (matching element),
// and a flash over the victim's model (hitFlash, added on its first hit). Numbers come from a
// fixed set of labels, the oldest reused first.
class hitFeedback : public engine::Behaviour {
  public:
    static constexpr float lifeSeconds = 0.8f;
    static constexpr float riseMetres = 1.4f;
    static constexpr int normalSize = 34;
    static constexpr int bonusSize = 50;

    engine::Ref<engine::ui::Canvas> canvas;
    // Hidden labels anchored at the canvas's bottom left.
    std::vector<engine::Ref<engine::ui::Text>> labels;
    // By element index.
    std::vector<engine::Vec4> elementColours;

    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    struct Shown {
        engine::Vec3 at{0.0f};
        float age = 0.0f;
        float alpha = 1.0f;
    };
    void show(const hitReport& hit);
    void place(size_t index);

    std::vector<Shown> shown_;
    size_t next_ = 0;
    engine::ListenerHandle listening_;
};

}  // namespace game
