#pragma once

#include <string_view>

namespace engine {

/// One shader source file as the build embedded it: its path from the repository root (for
/// error messages) and its text.
struct ShaderFile {
    std::string_view path;
    std::string_view text;
};

/// The files of engine/render/gl/shaders/, embedded at build time (EmbedShaders.cmake), each
/// named after its file. A program's stage is compiled as a prelude, then kShared, then the
/// stage's own file (see ShaderCompiler).
namespace shaders {

/// `#version` and whatever else must come first on desktop OpenGL 3.3 core.
extern const ShaderFile kPreludeDesktop;
/// The light and sky uniforms, fog, the sky's gradient and the ambient light, for every stage.
extern const ShaderFile kShared;

extern const ShaderFile kLitVertex;
extern const ShaderFile kLitFragment;
extern const ShaderFile kDepthVertex;
extern const ShaderFile kDepthFragment;
extern const ShaderFile kSkyVertex;
extern const ShaderFile kSkyFragment;
extern const ShaderFile kLineVertex;
extern const ShaderFile kLineFragment;
extern const ShaderFile kEffectVertex;
extern const ShaderFile kEffectFragment;
extern const ShaderFile kHudVertex;
extern const ShaderFile kHudFragment;

}  // namespace shaders
}  // namespace engine
