#pragma once
// Animator: the animation controller of one model. Gameplay writes named parameters (bool,
// float, int, trigger); once per frame, after the behaviours' update and the routines, the
// scene's AnimationSystem advances every live animator: each layer plays its current state,
// takes the first transition whose conditions hold (consuming the triggers it tested) and
// cross-fades into the new state. The renderer poses the model from layerPose().
//
// A trigger stays set until a transition that tests it fires, or until consumeTrigger() or
// resetTrigger() clears it. Naming a parameter the controller does not declare, or using it as
// another type, throws std::invalid_argument naming the object, the parameter and the
// controller: a misspelt name never passes silently.
//
// Root motion: while applyRootMotion is on, the base layer's current state moves the object
// by the state's rootMotion velocity (in the object's own axes) each frame; deltaPosition()
// reports the last move either way.

#include "engine/animation/animator_controller.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// Where one layer stands: the state it plays and, during a cross-fade, the state it leaves.
struct LayerPose {
    const AnimatorState* state = nullptr;
    // Seconds played in the state (scaled by the speeds) and the fraction of one cycle
    // (looping states keep counting: 2.5 is halfway through the third cycle; others stop at 1).
    float time = 0.0f;
    float normalizedTime = 0.0f;
    // The state faded out, or nullptr when no cross-fade runs.
    const AnimatorState* previous = nullptr;
    float previousNormalizedTime = 0.0f;
    // Weight of `state` in the blend: 0 at the start of a cross-fade, 1 once it is over.
    float blend = 1.0f;
};

class Animator : public Component {
  public:
    Animator() = default;
    // Validates the controller (see AnimatorController::validate).
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    // Replaces the controller: every layer restarts in its default state and the parameters
    // take their defaults. nullptr leaves the animator without a controller.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    // Sets the trigger; it stays set until consumed.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    // Clears the trigger and tells whether it was set.
    bool consumeTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const;

    // Jumps to the named state of the first layer that has it, at its start, without a fade.
    // Throws std::invalid_argument when no layer has the state.
    void play(std::string_view stateName);
    // The current state of the layer (0 is the base layer); throws std::out_of_range for a
    // layer the controller does not have.
    const AnimatorState& currentState(std::size_t layer = 0) const;
    bool isInState(std::string_view stateName, std::size_t layer = 0) const;
    const LayerPose& layerPose(std::size_t layer) const;
    std::size_t layerCount() const { return layers_.size(); }

    // Multiplies the playback speed of every layer.
    float speed = 1.0f;
    bool applyRootMotion = false;
    // World-space move made by root motion in the last evaluation (zero while it is off).
    Vec3 deltaPosition() const { return deltaPosition_; }

    // Advances the layers by `dt` seconds. The AnimationSystem calls this once per frame;
    // tests may call it directly.
    void evaluate(float dt);

    void awake() override;

  private:
    struct ParameterValue {
        const AnimatorParameter* declared = nullptr;
        float value = 0.0f;
    };
    struct LayerRuntime {
        LayerPose pose;
        float previousTime = 0.0f;
        float fadeDuration = 0.0f;
        float fadeElapsed = 0.0f;
    };

    ParameterValue& parameter(std::string_view name, AnimatorParameterType type);
    const ParameterValue& parameter(std::string_view name, AnimatorParameterType type) const;
    const ParameterValue* lookup(std::string_view name) const;
    bool holds(const TransitionCondition& condition) const;
    const AnimatorTransition* firingTransition(const AnimatorLayer& layer,
                                               const LayerRuntime& runtime) const;
    void enter(LayerRuntime& runtime, const AnimatorState& state, float fadeSeconds);
    float stateSpeed(const AnimatorState& state) const;
    void advanceLayer(const AnimatorLayer& layer, LayerRuntime& runtime, float dt);
    std::string describe() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParameterValue> parameters_;
    std::vector<LayerRuntime> layers_;
    Vec3 deltaPosition_{0.0f};
};

}  // namespace engine
