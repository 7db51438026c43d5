#pragma once

#include <string_view>

#include "app/render/gl_handles.h"
#include "app/render/shader_program.h"

namespace app {

// A program that covers the viewport with one triangle; the fragment shader receives `vUv`.
class FullscreenPass {
  public:
    FullscreenPass(std::string name, std::string_view fragmentSource);

    const ShaderProgram& program() const { return program_; }
    // Binds the program; set uniforms after this and before draw().
    const ShaderProgram& use() const;
    void draw() const;

  private:
    ShaderProgram program_;
    GlVertexArray emptyVertexArray_;
};

}  // namespace app
