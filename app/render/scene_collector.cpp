/*
 * Gathers one frame's drawing data from the runtime's current and kept scenes. The camera is read
 * first because its matrices give the frustum that mesh collection culls against; meshes and
 * particles of both scenes are then appended to the same lists. The light and the post-processing
 * values come last, each from a single component. Part of the result goes to the render list and
 * part to the settings, which the caller passes in and which keep their old values where nothing
 * is written.
 */
#include "app/render/scene_collector.h"

#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "app/render/animator_pose.h"
#include "app/render/character_pose.h"
#include "app/render/frustum.h"
#include "engine/animation/animator.h"
#include "engine/camera/camera.h"
#include "engine/particles/particle_emitter.h"
#include "engine/particles/particle_world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/render_registry.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"

namespace app {
namespace {

// Metres beyond the view within which shapes are still drawn, for their ground shadows.
constexpr float kShadowMargin = 3.0f;

// The placement of a body part with its character's pose: the whole body moves in the
// character root's frame, the part swings about its own joint.
glm::mat4 posedWorld(const engine::MeshRenderer& mesh, const PoseInput& pose) {
    // Without a parent there is no root frame to move in, so only the joint's own pose applies.
    engine::Transform& part = mesh.transform();
    engine::Transform* root = part.parent();
    glm::mat4 partWorld = part.localToWorld();
    glm::mat4 joint = partPose(mesh.part, pose);
    if (!root) return partWorld * joint;
    glm::mat4 rootWorld = root->localToWorld();
    // Read from right to left: the joint pose acts in the part's own space, partWorld places the
    // part, the inverse brings it into the root's frame, the body pose moves it there and
    // rootWorld takes it back. With an identity body pose the root matrices cancel, leaving
    // partWorld * joint as in the rootless case.
    return rootWorld * bodyPose(pose) * glm::inverse(rootWorld) * partWorld * joint;
}

// The first live component of a registry list, in the current scene and then the kept one.
template <typename T>
const T* firstLive(engine::Runtime& runtime,
                   const std::vector<T*>& (engine::RenderRegistry::*list)() const) {
    // The kept scene is consulted only when the current scene's list is empty. Taking the list
    // getter as a member pointer lets one search serve both lights and volumes.
    for (engine::Scene* scene : {&runtime.scene(), &runtime.keptScene()}) {
        const std::vector<T*>& live = (scene->module<engine::RenderRegistry>().*list)();
        if (!live.empty()) return live.front();
    }
    return nullptr;
}

}  // namespace

glm::mat4 meshModelMatrix(const engine::MeshRenderer& mesh, const glm::mat4& world) {
    glm::vec3 extent = engine::unitExtent(mesh.shape);
    // An extent of 2 with a size of 3 gives a scale of 1.5. A shape that is flat on an axis has
    // extent 0 there, so that axis keeps scale 1 instead of dividing by zero.
    glm::vec3 scale{extent.x > 0.0f ? mesh.size.x / extent.x : 1.0f,
                    extent.y > 0.0f ? mesh.size.y / extent.y : 1.0f,
                    extent.z > 0.0f ? mesh.size.z / extent.z : 1.0f};
    // The scale acts first, then the offset, then the world matrix: the offset turns with the
    // object but is not multiplied by the mesh's size.
    return glm::scale(glm::translate(world, mesh.offset), scale);
}

void SceneCollector::collectMeshes(engine::Scene& scene, RenderList& out, const Frustum* frustum) {
    auto& registry = scene.module<engine::RenderRegistry>();
    for (const engine::MeshRenderer* mesh : registry.meshRenderers()) {
        glm::mat4 world;
        if (mesh->part == engine::BodyPart::none) {
            world = mesh->transform().localToWorld();
        } else {
            // Posed by the character's animator: on the part's root (its parent) or above.
            const engine::Transform* root = mesh->transform().parent();
            const engine::Animator* animator =
                root ? root->object().getComponentInParent<engine::Animator>() : nullptr;
            // A part with no parent, or no animator found from there, is still drawn, posed by a
            // default PoseInput.
            world = posedWorld(*mesh, animator ? poseFromAnimator(*animator) : PoseInput{});
        }
        MeshInstance instance;
        // Built before the culling test, which needs the final matrix: column 3 is where the
        // shape's origin lands, offset included, and the scale enters the bounding radius.
        instance.model = meshModelMatrix(*mesh, world);
        // A shape just out of view may still throw its shadow into it: a margin keeps it.
        if (frustum && !frustum->mayContain(
                           glm::vec3(instance.model[3]),
                           boundingRadius(instance.model, 0.5f * engine::unitExtent(mesh->shape)) +
                               kShadowMargin)) {
            continue;
        }
        instance.colour = mesh->colour;
        instance.emissive = glm::vec4(mesh->emissive, 0.0f);
        out.of(mesh->shape).push_back(instance);
    }
}

void SceneCollector::collectParticles(engine::Scene& scene, RenderList& out) {
    // A scene may have no particle world; it then adds no particles.
    const engine::ParticleWorld* world = scene.findModule<engine::ParticleWorld>();
    if (!world) return;
    for (const engine::ParticleEmitter* emitter : world->emitters()) {
        auto positions = emitter->positions();
        auto colours = emitter->colors();
        auto sizes = emitter->sizes();
        auto velocities = emitter->velocities();
        // The four arrays run in parallel: index i is the same particle in each, and positions
        // sets the count.
        for (size_t i = 0; i < positions.size(); ++i) {
            out.particles.push_back(
                {positions[i], sizes[i], colours[i], glm::vec4(velocities[i], 0.0f)});
        }
    }
}

void SceneCollector::collect(engine::Runtime& runtime, RenderList& out, RenderSettings& settings) {
    // This empties only the meshes and particles. The camera, light and clear colour persist in
    // the list, so they must be overwritten or reset below.
    out.clear();
    const engine::Camera* camera = engine::Camera::main(runtime);
    // With no camera the previous view and background stay in place, and this flag is what marks
    // them as not to be drawn.
    out.hasCamera = camera != nullptr;
    if (camera) {
        out.camera.view = camera->viewMatrix();
        out.camera.projection = camera->projectionMatrix();
        out.camera.position = camera->transform().position();
        out.camera.forward = camera->transform().forward();
        out.clearColour = glm::vec3(camera->backgroundColor);
        settings.shadows = camera->renderShadows;
    }
    // Left empty without a camera, which passes a null frustum and so turns culling off.
    std::optional<Frustum> frustum;
    if (camera) frustum.emplace(out.camera.projection * out.camera.view);
    for (engine::Scene* scene : {&runtime.scene(), &runtime.keptScene()}) {
        collectMeshes(*scene, out, frustum ? &*frustum : nullptr);
        collectParticles(*scene, out);
    }

    // Starts from the defaults so that a light which has gone since the last frame leaves nothing
    // behind.
    out.light = DirectionalLightData{};
    if (const engine::Light* light = firstLive(runtime, &engine::RenderRegistry::lights)) {
        out.light.direction = light->transform().forward();
        out.light.colour = light->colour;
        out.light.intensity = light->intensity;
        out.light.ambient = light->ambient;
        // Separate from settings.shadows, which follows the camera: the light's own switch travels
        // in the render list.
        out.light.castsShadows = light->shadows;
        out.light.groundHeight = light->groundHeight;
    }
    // Switched off first so that bloom ends when its volume goes; bloomIntensity then just keeps
    // its last value.
    settings.bloom = false;
    if (const engine::PostProcessVolume* volume =
            firstLive(runtime, &engine::RenderRegistry::postProcessVolumes)) {
        settings.bloom = volume->bloom;
        settings.bloomIntensity = volume->bloomIntensity;
    }
    settings.qualityLevel = runtime.qualityLevel();
}

}  // namespace app
