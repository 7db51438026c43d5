#pragma once

#include "app/render/character_pose.h"

namespace engine {
class Animator;
}

namespace app {

// What the renderer draws for an animator: its base layer's pose (idle, run, aim, aim_move,
// dive, die, attack) with the time spent in it, and the arms layer's swap and reload.
// Poses it does not know are drawn standing.
PoseInput poseFromAnimator(const engine::Animator& animator);

}  // namespace app
