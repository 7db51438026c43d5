#pragma once

#include <vector>

#include "app/render/render_list.h"

namespace app {

// The bloom of this renderer: a soft additive halo around every emissive shape and every
// particle, drawn with the particles. It looks like the glow of a bloom pass but costs only the
// halo's pixels instead of several full-screen passes.
//
// Adds to `halos` one sprite per emissive mesh (centred on it, about twice its size, in its
// emissive colour) and one per particle (two and a half times its size, fainter), scaled by
// `intensity`.
void addGlowHalos(const RenderList& list, float intensity, std::vector<ParticleInstance>& halos);

}  // namespace app
