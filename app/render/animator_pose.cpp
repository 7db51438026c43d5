/*
 * Translates an animator's named poses into the flags and times that character drawing uses. The
 * base layer sets everything but reloading, which comes from the layers above it.
 */
#include "app/render/animator_pose.h"

#include "engine/animation/animator.h"

namespace app {

PoseInput poseFromAnimator(const engine::Animator& animator) {
    PoseInput pose;
    // A default PoseInput has no flag set, which draws as standing.
    if (!animator.controller() || animator.layerCount() == 0) return pose;
    const engine::LayerPose& base = animator.layerPose(0);
    if (base.state) {
        const std::string& name = base.state->pose;
        pose.dead = name == "die";
        pose.diving = name == "dive";
        // "aim_move" sets both moving and aiming, so the legs run while the arms aim.
        pose.moving = name == "run" || name == "aim_move";
        pose.aiming = name == "aim" || name == "aim_move";
        pose.attacking = name == "attack";
        pose.stateTime = base.time;
        pose.cycle = base.normalizedTime;
    }
    for (size_t layer = 1; layer < animator.layerCount(); ++layer) {
        const engine::LayerPose& arms = animator.layerPose(layer);
        if (arms.state && (arms.state->pose == "reload" || arms.state->pose == "swap")) {
            pose.reloading = true;
        }
    }
    return pose;
}

}  // namespace app
