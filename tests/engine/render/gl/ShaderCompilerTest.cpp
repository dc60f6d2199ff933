/*
 * Checks that compile and link errors lead back to the shader files they came from. A
 * ShaderCompiler joins a prelude, a shared part and a stage into one text, so the driver counts
 * lines through all three and MapLog has to turn its numbers back. The first test feeds MapLog
 * written logs and opens no window; the others build programs in a hidden window's GL context and
 * look for file names in the error that Build returns.
 */
#include "engine/render/gl/ShaderCompiler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/EmbeddedShaders.h"
#include "tests/engine/render/gl/HiddenGlWindow.h"

namespace {

using engine::ShaderCompiler;
using engine::ShaderFile;

// Three lines of prelude, two of shared part: the stage's line 1 is line 6 of the joined text.
const ShaderFile kPrelude{"shaders/prelude.glsl", "#version 330 core\n// one\n// two\n"};
const ShaderFile kShared{"shaders/shared.glsl", "uniform vec3 uSky;\nfloat Half(float x);"};
const ShaderFile kStage{"shaders/stage.glsl", "void main() {\n    gl_Position = vec4(0);\n}\n"};

TEST(ShaderCompiler, MapsTheDriversPositionsToTheFileAndLineTheyFallIn) {
    const ShaderCompiler compiler(kPrelude, kShared);
    struct Case {
        const char* log;
        const char* mapped;
    };
    const std::vector<Case> cases{
        // Mesa: string:line(column)
        {"0:7(5): error: syntax error", "shaders/stage.glsl:2:5: error: syntax error"},
        {"0:1(10): error: GLSL 3.30 is not supported",
         "shaders/prelude.glsl:1:10: error: GLSL 3.30 is not supported"},
        // The shared part's last line has no line break; the stage still starts on a line of
        // its own.
        {"0:5(1): error: x", "shaders/shared.glsl:2:1: error: x"},
        {"0:6(1): error: x", "shaders/stage.glsl:1:1: error: x"},
        // NVIDIA: string(line)
        {"0(8) : error C0000: syntax error", "shaders/stage.glsl:3: error C0000: syntax error"},
        // AMD, Intel on other systems, ANGLE: ERROR: string:line:
        {"ERROR: 0:4: 'uSky' : redefinition",
         "ERROR: shaders/shared.glsl:1: 'uSky' : redefinition"},
        {"WARNING: 0:6: unused", "WARNING: shaders/stage.glsl:1: unused"},
        // Past the end, or no position at all: as the driver wrote it.
        {"0:9(1): error: x", "0:9(1): error: x"},
        {"error: linking failed", "error: linking failed"},
        // Every line of a longer log.
        {"0:2(1): warning: a\n0:8(3): error: b\nerror: c",
         "shaders/prelude.glsl:2:1: warning: a\nshaders/stage.glsl:3:3: error: b\nerror: c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compiler.MapLog(c.log, kStage), c.mapped) << c.log;
    }
}

// Holds the window, and with it the GL context, for the whole test body; a skip or fatal failure
// raised during SetUp makes gtest leave the body out.
class ShaderCompilerOnGl : public testing::Test {
protected:
    void SetUp() override { window_ = testing_support::OpenHiddenGlWindow(); }

    std::unique_ptr<engine::Window> window_;
};

const ShaderFile kGoodVertex{"tests/good_vertex.glsl", R"(layout(location = 0) in vec3 aPosition;
void main() {
    gl_Position = vec4(aPosition, 1.0);
}
)"};
// Fogged and uSkyTop are not declared here but come from the shared part, so a shared part used in
// its place has to define both.
const ShaderFile kGoodFragment{"tests/good_fragment.glsl", R"(out vec4 fragColor;
void main() {
    fragColor = vec4(Fogged(uSkyTop, vec3(0.0)), 1.0);
}
)"};

TEST_F(ShaderCompilerOnGl, ABrokenSourceNamesItsFileAndLine) {
    const ShaderFile brokenVertex{"tests/broken_vertex.glsl",
                                  R"(layout(location = 0) in vec3 aPosition;
void main() {
    gl_Position = vec4(aPosition, 1.0) * notDeclared;
}
)"};
    const ShaderFile brokenFragment{"tests/broken_fragment.glsl", R"(out vec4 fragColor;
void main() {
    vec3 sky = SkyColor(0.5);
    fragColor = vec4(sky, 1.0)
}
)"};
    const ShaderFile brokenShared{"tests/broken_shared.glsl", R"(uniform vec3 uSkyTop;
vec3 Fogged(vec3 color, vec3 world) {
    return mix(color, uSkyTop, length(world) * unknownFactor);
}
)"};
    struct Case {
        const char* what;
        const ShaderFile& shared;
        const ShaderFile& vertex;
        const ShaderFile& fragment;
        const char* where;
    };
    const std::vector<Case> cases{
        {"vertex stage", engine::shaders::kShared, brokenVertex, kGoodFragment,
         "tests/broken_vertex.glsl:3:"},
        // The missing semicolon shows where the next token is: the closing brace on line 5.
        {"fragment stage", engine::shaders::kShared, kGoodVertex, brokenFragment,
         "tests/broken_fragment.glsl:5:"},
        {"shared part", brokenShared, kGoodVertex, kGoodFragment, "tests/broken_shared.glsl:3:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShaderCompiler compiler(engine::shaders::kPreludeDesktop, c.shared);
        const engine::Result<GLuint> program = compiler.Build(c.vertex, c.fragment);
        // Error() is read next, so a build that succeeds must end the test here.
        ASSERT_FALSE(program.Ok());
        const std::string& error = program.Error();
        EXPECT_NE(error.find("a shader does not compile: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
}

TEST_F(ShaderCompilerOnGl, ProgramsThatDoNotLinkNameBothFiles) {
    // Each stage compiles, but the two disagree on a uniform's type.
    const ShaderFile vertex{"tests/float_vertex.glsl", R"(uniform float uScale;
void main() {
    gl_Position = vec4(uScale);
}
)"};
    const ShaderFile fragment{"tests/vec2_fragment.glsl", R"(uniform vec2 uScale;
out vec4 fragColor;
void main() {
    fragColor = vec4(uScale, 0.0, 1.0);
}
)"};
    const ShaderCompiler compiler(engine::shaders::kPreludeDesktop, engine::shaders::kShared);
    // Built first to show that the prelude, the shared part and the context work, so the failure
    // below comes from the pair of stages.
    const engine::Result<GLuint> good = compiler.Build(kGoodVertex, kGoodFragment);
    ASSERT_TRUE(good.Ok()) << good.Error();
    EXPECT_NE(good.Value(), 0u);
    // Build leaves the program to its caller, so the test deletes it.
    glDeleteProgram(good.Value());

    const engine::Result<GLuint> program = compiler.Build(vertex, fragment);
    ASSERT_FALSE(program.Ok());
    EXPECT_NE(program.Error().find("a shader program does not link (tests/float_vertex.glsl, "
                                   "tests/vec2_fragment.glsl): "),
              std::string::npos)
        << program.Error();
}

}  // namespace
