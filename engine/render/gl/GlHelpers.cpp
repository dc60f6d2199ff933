/*
 * Short forms of GL calls that act on whatever vertex array, buffer and program are current.
 */
#include "engine/render/gl/GlHelpers.h"

#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

void FloatAttribute(GLuint index, GLint components, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    // With a buffer bound, GL takes the pointer argument as a byte offset.
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset)));
}

void SetMat4(GLuint program, const char* name, const Mat4& m) {
    // No transpose: glm stores matrices by column, as GL expects.
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

void SetVec3(GLuint program, const char* name, const Vec3& v) {
    glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v));
}

}  // namespace engine
