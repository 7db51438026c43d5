#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/mesh_shape.h"

namespace app {

// One drawn copy of a unit shape. The layout is uploaded as is into the instance buffer.
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 colour{1.0f};
    glm::vec4 emissive{0.0f};  // rgb added after lighting; w unused
};

// A camera-facing additive sprite; a moving one is drawn as a streak along its velocity.
struct ParticleInstance {
    glm::vec3 position{0.0f};
    float size = 0.1f;
    glm::vec4 colour{1.0f};
    glm::vec4 velocity{0.0f};  // xyz metres per second; w unused
};

struct DirectionalLightData {
    glm::vec3 direction{-0.4f, -1.0f, 0.3f};  // the way the light travels
    glm::vec3 colour{1.0f};
    float intensity = 1.0f;
    glm::vec3 ambient{0.35f, 0.37f, 0.42f};
    bool castsShadows = true;
    float groundHeight = 0.0f;  // the height of the ground the shadows fall on
};

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
};

// Everything the 3D passes draw in one frame, gathered from the scene before rendering.
struct RenderList {
    std::array<std::vector<MeshInstance>, engine::kMeshShapeCount> meshes;
    std::vector<ParticleInstance> particles;
    DirectionalLightData light;
    CameraView camera;
    bool hasCamera = true;  // without a camera only the clear colour (and the UI) shows
    glm::vec3 clearColour{0.16f, 0.19f, 0.25f};

    std::vector<MeshInstance>& of(engine::MeshShape shape) {
        return meshes[static_cast<int>(shape)];
    }
    // Empties the lists but keeps their memory for the next frame.
    void clear() {
        for (auto& list : meshes)
            list.clear();
        particles.clear();
    }
};

// The switches that the display settings control.
struct RenderSettings {
    bool shadows = true;
    bool bloom = false;
    float bloomIntensity = 0.8f;
    int qualityLevel = 1;  // 0 renders the 3D view at half resolution
};

}  // namespace app
