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

/// What must come first on desktop OpenGL 3.3 core: the `#version` line. The stages are written
/// in the part of GLSL that GLSL ES 3.00 shares, so a target of that kind needs only a prelude
/// of its own (its `#version` line and default precisions).
extern const ShaderFile kPreludeDesktop;
/// The same for GLSL ES 3.00 (WebGL2 in the browser): its `#version` line and precisions.
extern const ShaderFile kPreludeWeb;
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
/// The HUD's programs share the vertex stage; each kind of item has a fragment stage of its own,
/// so that a pixel pays only for what its item shows.
extern const ShaderFile kHudFlatFragment;
extern const ShaderFile kHudPictureFragment;
extern const ShaderFile kHudTextFragment;
extern const ShaderFile kHudDiscFragment;
extern const ShaderFile kHudRoundedFragment;
extern const ShaderFile kHudCutFragment;
extern const ShaderFile kHudRadialFragment;

}  // namespace shaders
}  // namespace engine
