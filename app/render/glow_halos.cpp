/*
 * Appends one sprite for each glowing mesh and each particle to the caller's list, keeping what is
 * there.
 */
#include "app/render/glow_halos.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace app {
namespace {

// Emissive strength at which a halo is fully bright.
constexpr float kFullGlow = 2.0f;

}  // namespace

void addGlowHalos(const RenderList& list, float intensity, std::vector<ParticleInstance>& halos) {
    if (intensity <= 0.0f) return;
    for (const auto& shape : list.meshes) {
        for (const MeshInstance& mesh : shape) {
            glm::vec3 glow{mesh.emissive};
            float strength = std::max({glow.r, glow.g, glow.b});
            // Skipping black also keeps the division by `strength` below from dividing by zero.
            if (strength <= 0.0f) continue;
            float size = std::max({glm::length(glm::vec3(mesh.model[0])),
                                   glm::length(glm::vec3(mesh.model[1])),
                                   glm::length(glm::vec3(mesh.model[2]))});
            // At intensity 1, a strength of 1 gives alpha 0.3; from 2 upward it stays at 0.6.
            float alpha = std::min(strength / kFullGlow, 1.0f) * intensity * 0.6f;
            // Colour keeps the hue, with its strongest channel at 1; alpha carries the brightness.
            halos.push_back(
                {glm::vec3(mesh.model[3]), size * 2.2f, glm::vec4(glow / strength, alpha)});
        }
    }
    for (const ParticleInstance& particle : list.particles) {
        halos.push_back(
            {particle.position, particle.size * 3.0f,
             glm::vec4(glm::vec3(particle.colour), particle.colour.a * intensity * 0.35f)});
    }
}

}  // namespace app
