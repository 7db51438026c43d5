/*
 * Looks up parameters and states by name and checks a whole controller before it is played.
 * validate() covers the controller itself, then its parameters, then each layer with its states
 * and transitions, and stops at the first problem by throwing. Animator relies on these checks: it
 * follows names to parameters and states, and divides by state lengths, without testing them
 * again.
 */
#include "engine/animation/animator_controller.h"

#include <fmt/core.h>

#include <cmath>
#include <set>
#include <stdexcept>

namespace engine {

std::string_view toString(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "unknown";
}

const AnimatorState* AnimatorLayer::findState(std::string_view stateName) const {
    // Linear search returning the first match. The pointer refers into the states vector, so it is
    // valid only while that vector is left unchanged.
    for (const AnimatorState& state : states) {
        if (state.name == stateName) return &state;
    }
    return nullptr;
}

const AnimatorParameter* AnimatorController::findParameter(std::string_view parameterName) const {
    for (const AnimatorParameter& parameter : parameters) {
        if (parameter.name == parameterName) return &parameter;
    }
    return nullptr;
}

namespace {

// Decides whether a condition's mode makes sense for its parameter's type. Exact comparison is
// limited to ints, and IfNot to bools, so a transition cannot wait for a trigger to be clear.
bool modeFits(ConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
        case ConditionMode::If:
            return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        case ConditionMode::IfNot:
            return type == AnimatorParameterType::Bool;
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    return false;
}

// Carries the controller through the checks so that every message can name it. It holds only a
// reference and must not outlive the controller.
class Checker {
  public:
    explicit Checker(const AnimatorController& controller) : controller_(controller) {}

    // Never returns, which is why callers can use a pointer straight after a null check that ends
    // in fail().
    [[noreturn]] void fail(const std::string& what) const {
        throw std::invalid_argument(
            fmt::format("animator controller \"{}\": {}", controller_.name, what));
    }

    void parameters() const {
        std::set<std::string, std::less<>> seen;
        for (const AnimatorParameter& p : controller_.parameters) {
            if (p.name.empty()) fail("a parameter has an empty name");
            // insert() reports false in second when the name is already in the set. Lookups return
            // the first match, so a second parameter of the same name could never be reached.
            if (!seen.insert(p.name).second)
                fail(fmt::format("parameter \"{}\" is declared twice", p.name));
            if (!std::isfinite(p.defaultValue))
                fail(fmt::format("parameter \"{}\" has a non-finite default", p.name));
        }
    }

    void layer(const AnimatorLayer& layer) const {
        const std::string where = fmt::format("layer \"{}\"", layer.name);
        if (layer.states.empty()) fail(where + " has no states");
        // Written as a negated range test so that NaN, for which every comparison is false, is
        // refused too.
        if (!(layer.weight >= 0.0f && layer.weight <= 1.0f))
            fail(where + " has a weight outside 0 .. 1");
        std::set<std::string, std::less<>> seen;
        for (const AnimatorState& state : layer.states) {
            if (state.name.empty()) fail(where + " has a state with an empty name");
            if (!seen.insert(state.name).second)
                fail(fmt::format("{} declares state \"{}\" twice", where, state.name));
            // The length divides the playback time, so zero is refused along with negative, NaN
            // and infinite values.
            if (!(state.length > 0.0f) || !std::isfinite(state.length))
                fail(fmt::format("state \"{}\" in {} needs a positive length", state.name, where));
            if (!std::isfinite(state.speed))
                fail(fmt::format("state \"{}\" in {} has a non-finite speed", state.name, where));
            if (!state.speedParameter.empty()) {
                const AnimatorParameter* p = controller_.findParameter(state.speedParameter);
                if (!p || p->type != AnimatorParameterType::Float)
                    fail(
                        fmt::format("state \"{}\" in {} takes its speed from \"{}\", which is not "
                                    "a float parameter",
                                    state.name, where, state.speedParameter));
            }
        }
        // An Animator starts each layer in this state and dereferences it without a check. An
        // empty default name fails as well, since empty state names were refused above.
        if (!layer.findState(layer.defaultState))
            fail(fmt::format("{} starts in state \"{}\", which it does not have", where,
                             layer.defaultState));
        // Comes after the state checks, so transitions are matched against names known to be
        // unique.
        for (const AnimatorTransition& t : layer.transitions)
            transition(layer, where, t);
    }

  private:
    void transition(const AnimatorLayer& layer, const std::string& where,
                    const AnimatorTransition& t) const {
        // An empty source means any state, and the message says so instead of showing empty
        // quotes.
        const std::string from = t.from.empty() ? std::string("any state") : "\"" + t.from + "\"";
        const std::string name = fmt::format("transition {} -> \"{}\" in {}", from, t.to, where);
        if (!t.from.empty() && !layer.findState(t.from)) fail(name + " leaves an unknown state");
        if (!layer.findState(t.to)) fail(name + " enters an unknown state");
        // Such a transition would be ready on every evaluation, because an empty list of
        // conditions counts as satisfied.
        if (t.conditions.empty() && !t.exitTime)
            fail(name + " has neither conditions nor an exit time");
        // Zero is allowed, and NaN fails this test just as a negative number does; the duration
        // below is tested the same way.
        if (t.exitTime && !(*t.exitTime >= 0.0f)) fail(name + " has a negative exit time");
        if (!(t.duration >= 0.0f)) fail(name + " has a negative duration");
        for (const TransitionCondition& c : t.conditions) {
            const AnimatorParameter* p = controller_.findParameter(c.parameter);
            if (!p) fail(fmt::format("{} tests unknown parameter \"{}\"", name, c.parameter));
            if (!modeFits(c.mode, p->type))
                fail(fmt::format("{} tests {} parameter \"{}\" in a way that does not fit its type",
                                 name, toString(p->type), c.parameter));
        }
    }

    const AnimatorController& controller_;
};

}  // namespace

void AnimatorController::validate() const {
    const Checker check(*this);
    // The name is checked first because every later message quotes it.
    if (name.empty()) check.fail("the controller has no name");
    if (layers.empty()) check.fail("no layers");
    check.parameters();
    // Layer names need only be unique within the controller. States are compared within their own
    // layer, so two layers may each have a state called "idle".
    std::set<std::string, std::less<>> layerNames;
    for (const AnimatorLayer& layer : layers) {
        if (!layerNames.insert(layer.name).second)
            check.fail(fmt::format("layer \"{}\" is declared twice", layer.name));
        check.layer(layer);
    }
}

}  // namespace engine
