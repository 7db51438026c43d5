#pragma once
// Reads an animator controller from a JSON file (assets/animation/<model>.json):
//
//   {"name": "player",
//    "parameters": [{"name": "Dive", "type": "trigger"}, {"name": "speed", "type": "float",
//    "default": 1}], "layers": [{"name": "base", "default": "idle", "weight": 1,
//                "states": [{"name": "idle", "pose": "idle", "length": 1, "loop": true,
//                            "speed": 1, "speedParameter": "speed", "rootMotion": [0, 0, 4]}],
//                "transitions": [{"from": "idle", "to": "dive", "duration": 0.1,
//                                 "conditions": [{"parameter": "Dive", "mode": "if"}],
//                                 "exitTime": 1, "canTransitionToSelf": false}]}]}
//
// Optional fields take the AnimatorController defaults; "from" left out means any state.
// Condition modes: if, ifNot, greater, less, equals, notEqual (with "threshold").

#include "engine/animation/animator_controller.h"

#include <filesystem>
#include <memory>

namespace engine {

// Throws std::runtime_error naming the file, the place in it and what is wrong (unreadable,
// not JSON, a missing or mistyped field, or a controller that does not validate).
std::shared_ptr<const AnimatorController> loadAnimatorController(const std::filesystem::path& file);

}  // namespace engine
