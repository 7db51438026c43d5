/*
 * Runs the state machine described by a shared, validated controller. Setters only store values in
 * parameters_; evaluate() later advances each layer's clock and fade, looks for one transition
 * whose conditions hold, and enters its target. Parameters are shared by all layers, which are
 * processed in order, so a trigger consumed by one layer is already clear for the layers after it.
 * The runtime data points into the controller, which controller_ keeps alive. Conditions, state
 * names and speed parameters are dereferenced without null checks because setController()
 * validates first.
 */
#include "engine/animation/animator.h"

#include "engine/animation/animation_system.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine {

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    setController(std::move(controller));
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    // Validation comes before any member changes, so a controller that is refused leaves the
    // current one playing. The parameters and layers are then rebuilt together, since both hold
    // pointers into the controller.
    if (controller) controller->validate();
    controller_ = std::move(controller);
    parameters_.clear();
    layers_.clear();
    deltaPosition_ = Vec3{0.0f};
    if (!controller_) return;
    for (const AnimatorParameter& declared : controller_->parameters) {
        const bool isFlag = declared.type == AnimatorParameterType::Bool ||
                            declared.type == AnimatorParameterType::Trigger;
        // Every type is stored as a float. Flags become exactly 0 or 1 and ints lose their
        // fraction: a default of 0.3 gives 1 for a bool, and 2.9 gives 2 for an int.
        const float initial = isFlag ? (declared.defaultValue != 0.0f ? 1.0f : 0.0f)
                              : declared.type == AnimatorParameterType::Int
                                  ? std::trunc(declared.defaultValue)
                                  : declared.defaultValue;
        parameters_.push_back({&declared, initial});
    }
    for (const AnimatorLayer& layer : controller_->layers) {
        LayerRuntime runtime;
        // Never null here, because validate() rejects a layer whose default state is missing.
        runtime.pose.state = layer.findState(layer.defaultState);
        layers_.push_back(runtime);
    }
}

void Animator::awake() {
    scene().module<AnimationSystem>();
}

std::string Animator::describe() const {
    return fmt::format("animator on \"{}\"", object().name());
}

const Animator::ParameterValue* Animator::lookup(std::string_view name) const {
    for (const ParameterValue& p : parameters_) {
        if (p.declared->name == name) return &p;
    }
    return nullptr;
}

const Animator::ParameterValue& Animator::parameter(std::string_view name,
                                                    AnimatorParameterType type) const {
    if (!controller_) {
        throw std::invalid_argument(fmt::format("{} has no controller, so no {} parameter \"{}\"",
                                                describe(), toString(type), name));
    }
    const ParameterValue* found = lookup(name);
    if (!found) {
        throw std::invalid_argument(fmt::format("{}: controller \"{}\" has no parameter \"{}\"",
                                                describe(), controller_->name, name));
    }
    if (found->declared->type != type) {
        throw std::invalid_argument(
            fmt::format("{}: parameter \"{}\" of controller \"{}\" is a {}, not a {}", describe(),
                        name, controller_->name, toString(found->declared->type), toString(type)));
    }
    return *found;
}

Animator::ParameterValue& Animator::parameter(std::string_view name, AnimatorParameterType type) {
    // Shares the checks of the const overload; casting const away is legitimate because this
    // object is not const here.
    return const_cast<ParameterValue&>(std::as_const(*this).parameter(name, type));
}

void Animator::setBool(std::string_view name, bool value) {
    parameter(name, AnimatorParameterType::Bool).value = value ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
    return parameter(name, AnimatorParameterType::Bool).value != 0.0f;
}
void Animator::setFloat(std::string_view name, float value) {
    // NaN or infinity would otherwise reach the conditions and, through a speed parameter, the
    // playback time.
    if (!std::isfinite(value)) {
        throw std::invalid_argument(
            fmt::format("{}: float parameter \"{}\" cannot be set to {}", describe(), name, value));
    }
    parameter(name, AnimatorParameterType::Float).value = value;
}
float Animator::getFloat(std::string_view name) const {
    return parameter(name, AnimatorParameterType::Float).value;
}
void Animator::setInteger(std::string_view name, int value) {
    parameter(name, AnimatorParameterType::Int).value = static_cast<float>(value);
}
int Animator::getInteger(std::string_view name) const {
    return static_cast<int>(parameter(name, AnimatorParameterType::Int).value);
}
void Animator::setTrigger(std::string_view name) {
    parameter(name, AnimatorParameterType::Trigger).value = 1.0f;
}
void Animator::resetTrigger(std::string_view name) {
    parameter(name, AnimatorParameterType::Trigger).value = 0.0f;
}
bool Animator::isTriggerSet(std::string_view name) const {
    return parameter(name, AnimatorParameterType::Trigger).value != 0.0f;
}
bool Animator::consumeTrigger(std::string_view name) {
    ParameterValue& trigger = parameter(name, AnimatorParameterType::Trigger);
    const bool wasSet = trigger.value != 0.0f;
    trigger.value = 0.0f;
    return wasSet;
}
bool Animator::hasParameter(std::string_view name) const {
    return lookup(name) != nullptr;
}

void Animator::play(std::string_view stateName) {
    if (controller_) {
        // Only the first layer that has the state is changed. Other layers, the parameters and any
        // set triggers stay as they are.
        for (std::size_t i = 0; i < layers_.size(); ++i) {
            if (const AnimatorState* state = controller_->layers[i].findState(stateName)) {
                enter(layers_[i], *state, 0.0f);
                return;
            }
        }
    }
    throw std::invalid_argument(fmt::format("{}: no layer of controller \"{}\" has state \"{}\"",
                                            describe(), controller_ ? controller_->name : "(none)",
                                            stateName));
}

const LayerPose& Animator::layerPose(std::size_t layer) const {
    if (layer >= layers_.size()) {
        throw std::out_of_range(fmt::format("{}: no layer {} (the controller has {})", describe(),
                                            layer, layers_.size()));
    }
    return layers_[layer].pose;
}

const AnimatorState& Animator::currentState(std::size_t layer) const {
    return *layerPose(layer).state;
}

bool Animator::isInState(std::string_view stateName, std::size_t layer) const {
    return currentState(layer).name == stateName;
}

bool Animator::holds(const TransitionCondition& condition) const {
    // Not null for a validated controller, whose conditions name declared parameters only.
    const ParameterValue* p = lookup(condition.parameter);
    const float value = p->value;
    switch (condition.mode) {
        case ConditionMode::If:
            return value != 0.0f;
        case ConditionMode::IfNot:
            return value == 0.0f;
        case ConditionMode::Greater:
            return value > condition.threshold;
        case ConditionMode::Less:
            return value < condition.threshold;
        case ConditionMode::Equals:
            // Both sides are truncated to int, so a threshold of 2.7 matches the value 2.
            return static_cast<int>(value) == static_cast<int>(condition.threshold);
        case ConditionMode::NotEqual:
            return static_cast<int>(value) != static_cast<int>(condition.threshold);
    }
    return false;
}

// Returns the first transition that is ready, in declaration order within each of the two passes,
// or nullptr. It changes nothing; the caller consumes the triggers and enters the state.
const AnimatorTransition* Animator::firingTransition(const AnimatorLayer& layer,
                                                     const LayerRuntime& runtime) const {
    const AnimatorState& current = *runtime.pose.state;
    auto ready = [&](const AnimatorTransition& t) {
        // Looping states count past 1, so an exit time of 0.9 stays satisfied in later cycles. In
        // a state that does not loop the time stops at 1, so a larger exit time is never reached.
        if (t.exitTime && runtime.pose.normalizedTime < *t.exitTime) return false;
        return std::all_of(t.conditions.begin(), t.conditions.end(),
                           [this](const TransitionCondition& c) { return holds(c); });
    };
    // Any-state transitions are looked at first, as they interrupt whatever plays.
    for (const AnimatorTransition& t : layer.transitions) {
        if (!t.from.empty()) continue;
        // Without this check, a condition that stays true, such as a set bool, would restart the
        // state on every evaluation.
        if (t.to == current.name && !t.canTransitionToSelf) continue;
        if (ready(t)) return &t;
    }
    for (const AnimatorTransition& t : layer.transitions) {
        if (t.from == current.name && ready(t)) return &t;
    }
    return nullptr;
}

void Animator::enter(LayerRuntime& runtime, const AnimatorState& state, float fadeSeconds) {
    if (fadeSeconds > 0.0f) {
        // The state being left keeps its clock so that it goes on moving while it fades. If a fade
        // was already running, its older state is dropped here: only two states are ever blended.
        // These copies must be made before the current state is overwritten below.
        runtime.pose.previous = runtime.pose.state;
        runtime.pose.previousNormalizedTime = runtime.pose.normalizedTime;
        runtime.previousTime = runtime.pose.time;
        runtime.pose.blend = 0.0f;
    } else {
        // With no fade the new state has full weight at once, and the null previous state keeps
        // advanceLayer() from dividing by a zero duration.
        runtime.pose.previous = nullptr;
        runtime.pose.blend = 1.0f;
    }
    runtime.fadeDuration = fadeSeconds;
    runtime.fadeElapsed = 0.0f;
    runtime.pose.state = &state;
    runtime.pose.time = 0.0f;
    runtime.pose.normalizedTime = 0.0f;
}

// Multiplies the state's own speed, the animator's speed and the optional parameter: 1.5, 2 and
// 0.5 give 1.5. A negative product plays backwards.
float Animator::stateSpeed(const AnimatorState& state) const {
    float factor = state.speed * speed;
    if (!state.speedParameter.empty()) factor *= lookup(state.speedParameter)->value;
    return factor;
}

namespace {

// For a state 2 seconds long, a time of 5 gives 2.5 when looping and 1 otherwise. The length is
// positive in a validated controller.
float normalized(const AnimatorState& state, float time) {
    const float cycles = time / state.length;
    return state.loop ? cycles : std::clamp(cycles, 0.0f, 1.0f);
}

}  // namespace

// Clocks move first and transitions are tested afterwards, so exit times see this frame's time. At
// most one transition fires per call, and the state it enters stays at time 0 until the next
// evaluation.
void Animator::advanceLayer(const AnimatorLayer& layer, LayerRuntime& runtime, float dt) {
    LayerPose& pose = runtime.pose;
    // Backward playback stops at the start of the state instead of going below zero.
    pose.time = std::max(0.0f, pose.time + dt * stateSpeed(*pose.state));
    pose.normalizedTime = normalized(*pose.state, pose.time);
    if (pose.previous) {
        runtime.previousTime =
            std::max(0.0f, runtime.previousTime + dt * stateSpeed(*pose.previous));
        pose.previousNormalizedTime = normalized(*pose.previous, runtime.previousTime);
        // The fade runs on plain dt, unaffected by the playback speeds. With a duration of 0.1 and
        // steps of 0.016, the blend is 0.16 after the first step, 0.96 after the sixth, and
        // clamped to 1 on the seventh.
        runtime.fadeElapsed += dt;
        pose.blend = std::clamp(runtime.fadeElapsed / runtime.fadeDuration, 0.0f, 1.0f);
        // Frame times rarely add up exactly; a fade within a hair of its end is over.
        if (pose.blend >= 1.0f - 1e-5f) {
            pose.blend = 1.0f;
            pose.previous = nullptr;
        }
    }
    if (const AnimatorTransition* t = firingTransition(layer, runtime)) {
        // Only triggers are cleared; bools and numbers keep their values. This happens once the
        // transition is chosen, so a trigger tested by a transition that was not ready stays set.
        for (const TransitionCondition& c : t->conditions) {
            if (lookup(c.parameter)->declared->type == AnimatorParameterType::Trigger)
                consumeTrigger(c.parameter);
        }
        enter(runtime, *layer.findState(t->to), t->duration);
    }
}

void Animator::evaluate(float dt) {
    // Cleared first so that a frame without a controller or root motion reports no movement.
    deltaPosition_ = Vec3{0.0f};
    if (!controller_) return;
    for (std::size_t i = 0; i < layers_.size(); ++i)
        advanceLayer(controller_->layers[i], layers_[i], dt);
    if (applyRootMotion) {
        // Read after the layers have advanced, so a transition fired in this call already moves
        // the object with the new state's velocity. validate() guarantees at least one layer.
        const AnimatorState& state = *layers_.front().pose.state;
        // Only the animator's speed scales the movement, not the state's speed or its speed
        // parameter. A velocity of 2 along an axis, with dt 0.5 and speed 1, moves the object 1
        // unit along that axis after rotation.
        deltaPosition_ = transform().rotation() * state.rootMotion * (dt * speed);
        transform().translate(deltaPosition_);
    }
}

}  // namespace engine
