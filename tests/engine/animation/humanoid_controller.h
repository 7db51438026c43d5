/*
 * Builds a fresh controller on each call and hands it out as a pointer to const, so a test can
 * share it but not edit it. States, clips and parameters are tied together only by their strings,
 * so a renamed one must change everywhere, and case matters: "Dive" is a trigger while "dive" is a
 * state.
 */
#pragma once
// A small humanoid controller for the animation tests: a base layer idle <-> run, a dive on a
// trigger that ends by exit time, death from any state, and an upper-body layer for swaps.

#include "engine/animation/animator_controller.h"

#include <memory>

namespace engine::testing {

inline std::shared_ptr<const AnimatorController> humanoidController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "humanoid";
    // "VectorZero" starts true, which keeps the base layer in "idle" until a test clears it.
    // "Weapon" starts at 0, so the "hold" to "swap" condition on it fails until a test sets it to
    // 1.
    controller->parameters = {
        {"VectorZero", AnimatorParameterType::Bool, 1.0f},
        {"speed", AnimatorParameterType::Float, 1.0f},
        {"Dive", AnimatorParameterType::Trigger, 0.0f},
        {"Swap", AnimatorParameterType::Trigger, 0.0f},
        {"die", AnimatorParameterType::Bool, 0.0f},
        {"Weapon", AnimatorParameterType::Int, 0.0f},
    };
    AnimatorLayer base;
    base.name = "base";
    base.defaultState = "idle";
    base.states = {
        {"idle", "idle", 1.0f, true, 1.0f, "", Vec3{0.0f}},
        {"run", "run", 0.5f, true, 1.0f, "speed", Vec3{0.0f}},
        {"dive", "dive", 0.85f, false, 1.0f, "", Vec3{0.0f, 0.0f, 4.0f}},
        {"die", "die", 1.2f, false, 1.0f, "", Vec3{0.0f}},
        {"sprint forward", "run", 0.4f, true, 1.0f, "", Vec3{0.0f}},
    };
    // The empty source name stands for any state. "dive" to "idle" has no conditions and leaves on
    // its exit time of 1.0 alone, while the others have no exit time and wait for their parameter.
    base.transitions = {
        {"", "die", {{"die", ConditionMode::If, 0.0f}}, std::nullopt, 0.1f, false},
        {"idle", "run", {{"VectorZero", ConditionMode::IfNot, 0.0f}}, std::nullopt, 0.2f, false},
        {"run", "idle", {{"VectorZero", ConditionMode::If, 0.0f}}, std::nullopt, 0.2f, false},
        {"idle", "dive", {{"Dive", ConditionMode::If, 0.0f}}, std::nullopt, 0.0f, false},
        {"run", "dive", {{"Dive", ConditionMode::If, 0.0f}}, std::nullopt, 0.0f, false},
        {"dive", "idle", {}, 1.0f, 0.1f, false},
    };
    AnimatorLayer upper;
    upper.name = "upper";
    upper.defaultState = "hold";
    upper.weight = 0.8f;
    upper.states = {{"hold", "aim", 1.0f, true, 1.0f, "", Vec3{0.0f}},
                    {"swap", "swap", 0.5f, false, 1.0f, "", Vec3{0.0f}}};
    upper.transitions = {
        {"hold",
         "swap",
         {{"Swap", ConditionMode::If, 0.0f}, {"Weapon", ConditionMode::Equals, 1.0f}},
         std::nullopt,
         0.0f,
         false},
        {"swap", "hold", {}, 1.0f, 0.0f, false},
    };
    // The layers are copied here, so a later change to either local would not reach the
    // controller.
    controller->layers = {base, upper};
    return controller;
}

}  // namespace engine::testing
