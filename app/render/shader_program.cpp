/*
 * Compiles two shader stages, links them into a program and sets its uniforms by name.
 * Construction either yields a linked program or throws with the driver's log. Afterwards a caller
 * selects the program with use and then calls the set overloads, which look locations up through a
 * shared cache.
 */
#include "app/render/shader_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

namespace app {
namespace {

// GLSL wants the version before anything but blanks and comments, so it is put in front here and
// the sources must not carry their own. The line break keeps it apart from the source's first
// line.
constexpr std::string_view kVersionLine = "#version 330 core\n";

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length counts the terminating null. At least one character is kept even when
    // there is no log.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return log;
}

// Returns a raw shader name that the caller must delete; on failure it is deleted here before the
// throw.
GLuint compile(GLenum stage, std::string_view source, const std::string& programName) {
    GLuint shader = glCreateShader(stage);
    const char* parts[] = {kVersionLine.data(), source.data()};
    // Explicit lengths are passed because a string_view need not end in a null.
    const GLint lengths[] = {static_cast<GLint>(kVersionLine.size()),
                             static_cast<GLint>(source.size())};
    glShaderSource(shader, 2, parts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log must be read before the shader is deleted.
        std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        const char* stageName = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
        throw std::runtime_error("shader program '" + programName + "': the " + stageName +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string name, std::string_view vertexSource,
                             std::string_view fragmentSource)
    : name_(std::move(name)) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, name_);
    GLuint fragment = 0;
    // The vertex shader is a bare name with no owner, so a failing fragment stage has to release
    // it by hand.
    try {
        fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, name_);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    program_ = GlProgram(glCreateProgram());
    glAttachShader(program_.id(), vertex);
    glAttachShader(program_.id(), fragment);
    glLinkProgram(program_.id());
    // Deleting an attached shader only marks it; GL frees it once the program no longer holds it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_.id(), GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        throw std::runtime_error("shader program '" + name_ +
                                 "' does not link: " + infoLog(program_.id(), true));
    }
}

void ShaderProgram::use() const {
    glUseProgram(program_.id());
}

GLint ShaderProgram::uniform(const char* name) const {
    auto found = locations_.find(name);
    if (found != locations_.end()) return found->second;
    GLint location = glGetUniformLocation(program_.id(), name);
    // A name the linked program does not use gives -1, which is cached as well. GL ignores writes
    // to location -1, so a misspelt or optimised-out uniform passes silently.
    locations_.emplace(name, location);
    return location;
}

void ShaderProgram::set(const char* name, int value) const {
    // glUniform calls write to the program in use, so use() must come before this and the other
    // overloads.
    glUniform1i(uniform(name), value);
}
void ShaderProgram::set(const char* name, float value) const {
    glUniform1f(uniform(name), value);
}
void ShaderProgram::set(const char* name, const glm::vec2& value) const {
    glUniform2fv(uniform(name), 1, glm::value_ptr(value));
}
void ShaderProgram::set(const char* name, const glm::vec3& value) const {
    glUniform3fv(uniform(name), 1, glm::value_ptr(value));
}
void ShaderProgram::set(const char* name, const glm::vec4& value) const {
    glUniform4fv(uniform(name), 1, glm::value_ptr(value));
}
void ShaderProgram::set(const char* name, const glm::mat4& value) const {
    // No transpose is needed: glm stores matrices by column, as GL expects.
    glUniformMatrix4fv(uniform(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace app
