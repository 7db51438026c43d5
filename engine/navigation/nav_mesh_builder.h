#pragma once
// The Recast build of a single-tile navigation mesh: voxelise the geometry, keep the walkable
// surface an agent fits on, and pack it as Detour tile data.

#include "engine/navigation/nav_build_settings.h"
#include "engine/navigation/nav_geometry.h"

#include <memory>

namespace engine::detail {

struct DetourFree {
    void operator()(unsigned char* data) const;
};

struct NavTileData {
    std::unique_ptr<unsigned char, DetourFree> data;  // allocated with dtAlloc
    int size = 0;
    int polygonCount = 0;
};

// Throws as NavMesh::build describes.
NavTileData buildNavTile(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace engine::detail
