#pragma once

#include "engine/render/gl/Gl.h"

#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/render/gl/EmbeddedShaders.h"

namespace engine {

/// Builds GL programs from shader files. Every stage is compiled as one text: the target's
/// prelude (the `#version` line, and on targets that need them the precision statements), the
/// shared part, then the stage's own file. Errors name the file and line they are in, not the
/// line of the joined text the driver saw.
///
/// Needs the GL context the programs are for to be current.
class ShaderCompiler {
public:
    /// `prelude` comes first in every stage (shaders::kPreludeDesktop for desktop GL), `shared`
    /// after it (shaders::kShared).
    ShaderCompiler(const ShaderFile& prelude, const ShaderFile& shared);

    /// The linked program of the two stages. When a stage does not compile or the program does
    /// not link, the error says so and holds the driver's log, each position in it given as
    /// file:line (and column where the driver gives one). `variant` holds `#define` lines that
    /// choose a variant of the stages, put right after the prelude in both; its path names it
    /// in errors.
    Result<GLuint> Build(const ShaderFile& vertex, const ShaderFile& fragment,
                         const ShaderFile& variant = {"", ""}) const;

    /// The driver's log for `stage` with each position rewritten as file:line[:column] of the
    /// part it falls in. Knows the forms "0:12(5): ...", "0(12) : ..." and "ERROR: 0:12: ...";
    /// lines of another form and positions outside the text are kept as they are.
    std::string MapLog(std::string_view log, const ShaderFile& stage,
                       const ShaderFile& variant = {"", ""}) const;

private:
    /// "file:line" of the part that line `line` of the joined text for `stage` falls in; empty
    /// when it is in none.
    std::string Place(int line, const ShaderFile& stage, const ShaderFile& variant) const;
    /// One line of a driver's log, its position rewritten; see MapLog.
    std::string MapLine(const std::string& line, const ShaderFile& stage,
                        const ShaderFile& variant) const;
    /// The text the driver compiles for `stage`.
    std::string Join(const ShaderFile& stage, const ShaderFile& variant) const;
    Result<GLuint> Compile(GLenum kind, const ShaderFile& stage, const ShaderFile& variant) const;

    const ShaderFile& prelude_;
    const ShaderFile& shared_;
};

}  // namespace engine
