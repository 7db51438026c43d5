#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>
#include <string>

namespace app {

struct WindowOptions {
    std::string title = "Prismfall";
    glm::ivec2 size{1280, 720};  // in screen points; the drawable may be larger on high-DPI
    bool fullscreen = false;
    bool hidden = false;  // for off-screen rendering (tests, benchmarks)
    bool vsync = true;
};

// A resizable, high-DPI aware SDL window with an OpenGL 3.3 core context made current.
// SDL's video subsystem must be initialised first.
class Window {
  public:
    // Throws std::runtime_error with SDL's reason when the window or context cannot be made.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Between a window and desktop-sized borderless fullscreen (F11).
    void toggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

    glm::ivec2 drawableSize() const;  // framebuffer pixels
    glm::ivec2 size() const;          // screen points, as mouse positions are given
    // Framebuffer pixels per screen point (above 1 on high-DPI displays).
    glm::vec2 pixelsPerPoint() const;

    void swap();
    SDL_Window* handle() const { return window_; }
    SDL_GLContext context() const { return context_; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace app
