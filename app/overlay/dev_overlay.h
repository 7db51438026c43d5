#pragma once

#include <SDL.h>

#include <deque>

namespace engine {
class Runtime;
}

namespace app {

// What the renderer drew in the last frame.
struct DrawStats {
    size_t meshes = 0;
    size_t particles = 0;
    size_t uiVertices = 0;
    bool shadows = false;
    bool bloom = false;
    int qualityLevel = 1;
};

// The developer overlay (F3): frame times, object counts, what was drawn and the game's
// registry, drawn with Dear ImGui over the frame.
class DevOverlay {
  public:
    DevOverlay(SDL_Window* window, SDL_GLContext context);
    ~DevOverlay();
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;

    void toggle() { visible_ = !visible_; }
    bool visible() const { return visible_; }

    // Passes an event to the overlay; true when the overlay used it (the game should not).
    bool handle(const SDL_Event& event);
    void recordFrame(double seconds);
    // Draws into the bound framebuffer when visible.
    void draw(engine::Runtime& runtime, const DrawStats& stats);

  private:
    bool visible_ = false;
    std::deque<double> frameTimes_;
};

}  // namespace app
