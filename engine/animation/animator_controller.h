#pragma once
// AnimatorController: the description of how one kind of model animates — its named
// parameters and, per layer, its states and the transitions between them. The same
// description is shared by every Animator of that model; it never changes while in use.
//
// A state names the pose the renderer draws ("idle", "run", "aim", "dive", "swap", "die", ...)
// and how long one cycle lasts. A transition fires when all of its conditions hold (and, if it
// has an exit time, once the state has played that fraction of its length); the triggers its
// conditions test are consumed when it fires.

#include "engine/math/math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

// "bool", "float", "int", "trigger".
std::string_view toString(AnimatorParameterType type);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    // The value before anything sets it (a bool or trigger is set when non-zero).
    float defaultValue = 0.0f;
};

enum class ConditionMode {
    If,        // bool or trigger is set
    IfNot,     // bool is clear
    Greater,   // float or int above the threshold
    Less,      // float or int below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int not equal to the threshold
};

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    // The state it leaves; empty: from any state of the layer (checked before the others).
    std::string from;
    std::string to;
    std::vector<TransitionCondition> conditions;
    // Fires only once the state has played this fraction of its length (1 = one full cycle).
    std::optional<float> exitTime;
    // Seconds of cross-fade from the old pose to the new one.
    float duration = 0.1f;
    // An any-state transition may restart the state it would enter.
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    // What the renderer draws for this state.
    std::string pose;
    // Seconds of one cycle at speed 1.
    float length = 1.0f;
    bool loop = true;
    float speed = 1.0f;
    // A float parameter that multiplies the speed (empty: none).
    std::string speedParameter;
    // Velocity in the model's own axes (metres per second) applied while root motion is on.
    Vec3 rootMotion{0.0f};
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    // How much this layer's pose counts over the layers below it (0 .. 1).
    float weight = 1.0f;

    const AnimatorState* findState(std::string_view stateName) const;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    const AnimatorParameter* findParameter(std::string_view parameterName) const;

    // Throws std::invalid_argument naming the controller, the item and what is wrong:
    // no layers, a layer without states, duplicate names, an unknown default or target state,
    // a condition on an unknown parameter or one whose mode does not fit its type, a
    // transition with neither conditions nor exit time, non-positive lengths.
    void validate() const;
};

}  // namespace engine
