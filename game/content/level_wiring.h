#pragma once

#include <memory>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Camera;
class Object;
class Scene;
class Template;
}  // namespace engine

namespace game {

class cinemachineController;
class levelContent;
class spawnManager;

// Joins the player the level generator made to the rest of the scene when the scene starts
// (the generator makes it only once the scene is built): bullets that place `impact` where they
// land, and the target marker. The camera takes the player itself, when the player starts.
class levelPlayerLink : public engine::Behaviour {
  public:
    engine::Ref<spawnManager> generator;
    std::shared_ptr<const engine::Template> impact;
    engine::Ref<engine::Object> targetMarker;

    // Throws std::logic_error naming this object when a piece is missing or the generator made
    // no player.
    void start() override;
};

// What the level scene holds once wired, for tests and bots that drive it.
struct levelScene {
    engine::Ref<spawnManager> generator;
    engine::Ref<cinemachineController> camera;
    engine::Ref<engine::Camera> mainCamera;
};

// Puts the level's world and fight together: the sun, the level generator of the content's
// world (which makes the player from the shipped template, lays out the map for the current
// difficulty with its navigation mesh and releases the map data's enemies), the combat camera
// with its guide and beacon, and the link that joins the player to them.
levelScene wireLevel(engine::Scene& scene, const levelContent& content);

}  // namespace game
