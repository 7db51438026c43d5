#pragma once
// Camera: a perspective view from its object's placement (position and rotation; scale is
// ignored). It looks along the object's forward (+Z) with +Y up and +X to the right.
//
// Screen points are pixels with the origin at the bottom left, as the pointer reports them.
// The picture's pixel size is set by whoever shows it (the app sets the window's drawable
// size; headless it stays 1280 x 720). Matrices follow OpenGL's clip conventions (depth -1..1).

#include "engine/camera/ray.h"
#include "engine/math/math.h"
#include "engine/scene/component.h"

#include <string_view>

namespace engine {

class Runtime;
class Scene;

inline constexpr std::string_view kMainCameraTag = "MainCamera";

class Camera : public Component {
  public:
    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Whether shadows are drawn for this camera (the "Shadows" display setting).
    bool renderShadows = true;
    Vec4 backgroundColor{0.08f, 0.09f, 0.12f, 1.0f};
    // Cameras draw in rising depth order.
    int depth = 0;

    Vec2 pixelSize() const { return pixelSize_; }
    // Throws std::invalid_argument unless both sides are positive and finite.
    void setPixelSize(Vec2 pixels);
    float aspect() const { return pixelSize_.x / pixelSize_.y; }

    // World to camera space (camera space: +X right, +Y up, +Z forward).
    Mat4 viewMatrix() const;
    // Camera space to clip space. Throws std::logic_error naming the object when the clip
    // planes or the field of view cannot make a projection.
    Mat4 projectionMatrix() const;

    // The ray from the near plane through the pixel, pointing away from the camera.
    Ray screenPointToRay(Vec2 pixel) const;
    // x, y: the pixel the point is seen at; z: its distance in front of the camera along the
    // view axis (negative behind the camera, where x and y mean nothing).
    Vec3 worldToScreenPoint(Vec3 world) const;

    // The first live camera (in hierarchy order) whose object is tagged "MainCamera", in the
    // current scene and then in the kept one; nullptr when there is none. It reads the scene's
    // CameraRegistry and never walks the scene.
    static Camera* main(Runtime& runtime);
    static Camera* main(Scene& scene);

  private:
    void checkLens() const;

    Vec2 pixelSize_{1280.0f, 720.0f};
};

}  // namespace engine
