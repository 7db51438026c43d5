/*
 * Swaps the emissive of the model's mesh parts for the glow and puts the saved values back after a
 * delay or on disable.
 */
#include "game/combat/hit_flash.h"

#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"

namespace game {

void hitFlash::flash() {
    // A hit during a flash only restarts the timer; saving again would record the glow as the
    // parts' own emissive.
    if (!flashing_) {
        parts_.clear();
        own_.clear();
        for (engine::MeshRenderer* part :
             object().getComponentsInChildren<engine::MeshRenderer>()) {
            parts_.emplace_back(*part);
            own_.push_back(part->emissive);
            part->emissive = glow;
        }
        flashing_ = true;
    }
    stopAllRoutines();
    startRoutine(fade());
}

engine::Routine hitFlash::fade() {
    co_await engine::seconds(seconds);
    restore();
}

void hitFlash::onDisable() {
    restore();
}

void hitFlash::restore() {
    if (!flashing_) return;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (parts_[i]) parts_[i]->emissive = own_[i];
    }
    parts_.clear();
    own_.clear();
    flashing_ = false;
}

}  // namespace game
