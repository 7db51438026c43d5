/*
 * Turns a JSON document into an AnimatorController by descending from the root through parameters
 * and layers to states, transitions and conditions. Each JSON object on the way is wrapped in a
 * Reader, which checks types, supplies fallbacks and carries the path so far, so a complaint from
 * deep inside still tells where it arose. The finished controller is validated as a whole and then
 * shared as const; an error at any step leaves as an exception, so no partly filled controller is
 * returned.
 */
#include "engine/animation/animator_controller_file.h"

#include "engine/platform/json_file.h"

#include <fmt/core.h>

#include <stdexcept>

namespace engine {

namespace {

using nlohmann::json;

// Reads one JSON object, naming its place ("layers[0].states[2]") in every complaint.
class Reader {
  public:
    // Keeps a reference to the node, so the JSON must outlive the Reader. The path is stored
    // before the object check because fail() prints it.
    Reader(const json& node, std::string where) : node_(node), where_(std::move(where)) {
        if (!node_.is_object()) fail("is not an object");
    }

    // Being noreturn lets parameterType() and conditionMode() end in a call to it without a return
    // value.
    [[noreturn]] void fail(const std::string& what) const {
        throw std::invalid_argument(fmt::format("{} {}", where_, what));
    }

    std::string text(const char* key) const {
        return field(key, json::value_t::string).get<std::string>();
    }
    // Absent and null both give the fallback, but a present value of another type still throws:
    // "pose": 5 is an error, not a default.
    std::string text(const char* key, const std::string& fallback) const {
        return has(key) ? text(key) : fallback;
    }
    // Asks is_number() instead of using field(), because the JSON library gives integers and
    // floating-point numbers different type tags; this way both 1 and 1.0 are accepted.
    float number(const char* key, float fallback) const {
        if (!has(key)) return fallback;
        const json& value = node_.at(key);
        if (!value.is_number()) fail(fmt::format("field \"{}\" is not a number", key));
        return value.get<float>();
    }
    bool flag(const char* key, bool fallback) const {
        return has(key) ? field(key, json::value_t::boolean).get<bool>() : fallback;
    }
    const json& list(const char* key) const { return field(key, json::value_t::array); }
    bool has(const char* key) const { return node_.contains(key) && !node_.at(key).is_null(); }
    // Extends the path for an item: from "the controller", key "layers" and index 0 give "the
    // controller.layers[0]".
    Reader child(const json& item, const char* key, std::size_t index) const {
        return Reader(item, fmt::format("{}.{}[{}]", where_, key, index));
    }
    // Does no check of its own, so call has() first; on a missing key the library's exception
    // would not name the place.
    const json& raw(const char* key) const { return node_.at(key); }

  private:
    // Demands the exact type tag. A required field set to null therefore counts as present and is
    // reported as the wrong type, not as missing.
    const json& field(const char* key, json::value_t type) const {
        if (!node_.contains(key)) fail(fmt::format("has no \"{}\"", key));
        const json& value = node_.at(key);
        if (value.type() != type) fail(fmt::format("field \"{}\" has the wrong type", key));
        return value;
    }

    const json& node_;
    std::string where_;
};

// The match is case sensitive, so "Bool" is rejected.
AnimatorParameterType parameterType(const Reader& at, const std::string& name) {
    if (name == "bool") return AnimatorParameterType::Bool;
    if (name == "float") return AnimatorParameterType::Float;
    if (name == "int") return AnimatorParameterType::Int;
    if (name == "trigger") return AnimatorParameterType::Trigger;
    at.fail(fmt::format("type \"{}\" is not one of bool, float, int, trigger", name));
}

ConditionMode conditionMode(const Reader& at, const std::string& name) {
    if (name == "if") return ConditionMode::If;
    if (name == "ifNot") return ConditionMode::IfNot;
    if (name == "greater") return ConditionMode::Greater;
    if (name == "less") return ConditionMode::Less;
    if (name == "equals") return ConditionMode::Equals;
    if (name == "notEqual") return ConditionMode::NotEqual;
    at.fail(
        fmt::format("mode \"{}\" is not one of if, ifNot, greater, less, equals, notEqual", name));
}

Vec3 vector(const Reader& at, const char* key) {
    if (!at.has(key)) return Vec3{0.0f};
    const json& value = at.raw(key);
    // The size is tested before the elements, so the indexing stays in range; [0, 4] fails here
    // without reading a third element.
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        at.fail(fmt::format("field \"{}\" is not a list of three numbers", key));
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

AnimatorState readState(const Reader& at) {
    AnimatorState state;
    state.name = at.text("name");
    // Falls back to the name read just above, so the name has to come first.
    state.pose = at.text("pose", state.name);
    // Passing the member's current value as the fallback leaves the defaults defined in one place,
    // the AnimatorState itself.
    state.length = at.number("length", state.length);
    state.loop = at.flag("loop", state.loop);
    state.speed = at.number("speed", state.speed);
    state.speedParameter = at.text("speedParameter", "");
    state.rootMotion = vector(at, "rootMotion");
    return state;
}

AnimatorTransition readTransition(const Reader& at) {
    AnimatorTransition transition;
    transition.from = at.text("from", "");
    transition.to = at.text("to");
    transition.duration = at.number("duration", transition.duration);
    transition.canTransitionToSelf = at.flag("canTransitionToSelf", false);
    // Assigned only when given, so leaving it out keeps the member's own initial value instead of
    // turning it into 0.
    if (at.has("exitTime")) transition.exitTime = at.number("exitTime", 0.0f);
    if (at.has("conditions")) {
        std::size_t index = 0;
        for (const json& item : at.list("conditions")) {
            const Reader condition = at.child(item, "conditions", index++);
            // Braced initialisers run left to right, so a condition with several faults reports
            // "parameter" first, then "mode", then "threshold". A threshold left out becomes 0 for
            // every mode, comparisons included.
            transition.conditions.push_back({condition.text("parameter"),
                                             conditionMode(condition, condition.text("mode")),
                                             condition.number("threshold", 0.0f)});
        }
    }
    return transition;
}

AnimatorController readController(const json& document) {
    const Reader root(document, "the controller");
    AnimatorController controller;
    controller.name = root.text("name");
    std::size_t index = 0;
    // Both "parameters" and "layers" must be present as arrays, although this reader accepts empty
    // ones.
    for (const json& item : root.list("parameters")) {
        const Reader parameter = root.child(item, "parameters", index++);
        // The default is read as a number whatever the parameter's type, so a bool parameter
        // starts with 1 or 0; a JSON true would be refused.
        controller.parameters.push_back({parameter.text("name"),
                                         parameterType(parameter, parameter.text("type")),
                                         parameter.number("default", 0.0f)});
    }
    index = 0;
    for (const json& item : root.list("layers")) {
        const Reader layerAt = root.child(item, "layers", index++);
        AnimatorLayer layer;
        layer.name = layerAt.text("name");
        layer.defaultState = layerAt.text("default");
        layer.weight = layerAt.number("weight", layer.weight);
        std::size_t i = 0;
        for (const json& state : layerAt.list("states"))
            layer.states.push_back(readState(layerAt.child(state, "states", i++)));
        // Restarts the count so that transitions are numbered from 0 in messages, independently of
        // the states.
        i = 0;
        if (layerAt.has("transitions")) {
            for (const json& transition : layerAt.list("transitions"))
                layer.transitions.push_back(
                    readTransition(layerAt.child(transition, "transitions", i++)));
        }
        controller.layers.push_back(std::move(layer));
    }
    // Has to come last, when all parameters and layers are in place to be checked against each
    // other.
    controller.validate();
    return controller;
}

}  // namespace

std::shared_ptr<const AnimatorController> loadAnimatorController(
    const std::filesystem::path& file) {
    return readJsonFile(file, "animator controller", [](const json& document) {
        return std::make_shared<const AnimatorController>(readController(document));
    });
}

}  // namespace engine
