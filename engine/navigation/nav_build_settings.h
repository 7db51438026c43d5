#pragma once
// Designer values for building a navigation mesh: the voxel size of the build and the size and
// reach of the agents that will walk it. All lengths are metres, the slope is in degrees.

namespace engine {

struct NavBuildSettings {
    // Horizontal voxel size: smaller follows the geometry more closely and builds slower.
    float cellSize = 0.3f;
    // Vertical voxel size.
    float cellHeight = 0.2f;
    // The mesh keeps this far from walls and edges.
    float agentRadius = 0.5f;
    // Least headroom a walkable place needs.
    float agentHeight = 2.0f;
    // Highest step an agent walks up (and down) without falling.
    float agentMaxClimb = 0.4f;
    // Steepest walkable slope, degrees from the horizontal.
    float agentMaxSlope = 45.0f;
    // Walkable islands smaller than this (square metres) are dropped.
    float minRegionArea = 2.0f;

    // Throws std::invalid_argument naming the first value that is out of range.
    void validate() const;
};

}  // namespace engine
