#pragma once

#include "engine/render/gl/Gl.h"

#include <cstddef>

#include "engine/math/Math.h"

namespace engine {

/// Feeds vertex attribute `index` of the bound vertex array from `components` floats at
/// `offset` in every `stride` bytes of the bound buffer.
void FloatAttribute(GLuint index, GLint components, std::size_t stride, std::size_t offset);

/// Sets a uniform of the program in use, found by name; a name the program does not use is
/// ignored, as GL ignores location -1.
void SetMat4(GLuint program, const char* name, const Mat4& m);
void SetVec3(GLuint program, const char* name, const Vec3& v);

}  // namespace engine
