/*
 * Owns one SDL window and its OpenGL context, from creation to destruction. The constructor sets
 * the context attributes, opens the window, creates the context and then sets the swap interval,
 * an order SDL depends on. Sizes are asked from SDL at each call, so they follow resizing and
 * fullscreen changes without any stored copy.
 */
#include "app/platform/window.h"

#include <glm/common.hpp>
#include <stdexcept>

namespace app {

Window::Window(const WindowOptions& options) : fullscreen_(options.fullscreen) {
    // SDL reads these attributes when it creates the window and the context, so they must come
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // ground shadows darken each pixel once
    // An opaque window: no alpha channel for a compositor to blend with the desktop.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.size.x, options.size.y, flags);
    if (!window_) {
        throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // Copied before the window is destroyed, as later SDL calls may replace the error text.
        // The destructor does not run when a constructor throws, so the window is released here.
        std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        throw std::runtime_error("cannot create an OpenGL 3.3 core context: " + reason);
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (options.vsync) {
        // Adaptive sync when the driver has it, plain sync otherwise.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        // Set explicitly because the driver's default interval may not be 0.
        SDL_GL_SetSwapInterval(0);
    }
    SDL_SetWindowMinimumSize(window_, 320, 200);
}

Window::~Window() {
    // The context goes first, while the window it was made for still exists.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
}

void Window::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::size() const {
    glm::ivec2 size;
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

glm::vec2 Window::pixelsPerPoint() const {
    // At least one point on each axis, so a zero size cannot divide by zero. A 2560x1440 drawable
    // on a 1280x720 window gives 2.
    glm::vec2 points = glm::max(glm::vec2(size()), glm::vec2(1.0f));
    return glm::vec2(drawableSize()) / points;
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace app
