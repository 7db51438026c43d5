#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/render/gl_handles.h"

namespace app {

// A linked vertex + fragment program. Compile and link failures throw with the program's name
// and the driver's log, so a broken shader is reported at start-up, not as a black screen.
class ShaderProgram {
  public:
    ShaderProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource);

    void use() const;
    GLint uniform(const char* name) const;

    void set(const char* name, int value) const;
    void set(const char* name, float value) const;
    void set(const char* name, const glm::vec2& value) const;
    void set(const char* name, const glm::vec3& value) const;
    void set(const char* name, const glm::vec4& value) const;
    void set(const char* name, const glm::mat4& value) const;

    const std::string& name() const { return name_; }

  private:
    std::string name_;
    GlProgram program_;
    mutable std::unordered_map<std::string, GLint> locations_;
};

}  // namespace app
