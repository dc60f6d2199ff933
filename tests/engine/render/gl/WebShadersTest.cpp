// The browser build compiles the same shader files after prelude_web.glsl, as GLSL ES 3.00.
// Mesa compiles that language in a desktop context too (ARB_ES3_compatibility), with its
// stricter rules: no implicit int-to-float conversion, a default precision in every fragment
// stage, matching precisions between stages. So a shader edit that would leave the page without
// a picture fails here, on the desktop.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/gl/EmbeddedShaders.h"
#include "engine/render/gl/HudPass.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/ScenePass.h"
#include "engine/render/gl/ShaderCompiler.h"
#include "engine/render/gl/TextureCache.h"
#include "tests/engine/render/gl/HiddenGlWindow.h"

namespace {

TEST(WebShaders, EveryProgramBuildsAsGlslEs300) {
    const std::unique_ptr<engine::Window> window = testing_support::OpenHiddenGlWindow();
    if (window == nullptr) {
        return;
    }
    if (!epoxy_has_gl_extension("GL_ARB_ES3_compatibility")) {
        GTEST_SKIP() << "this OpenGL does not compile GLSL ES 3.00";
    }
    const engine::ShaderCompiler compiler(engine::shaders::kPreludeWeb, engine::shaders::kShared);
    engine::MeshCache meshes;
    engine::TextureCache textures;
    engine::ScenePass scene(meshes, textures);
    const engine::Result<void> scenePrograms = scene.Create(compiler);
    EXPECT_TRUE(scenePrograms.Ok()) << scenePrograms.Error();
    engine::HudPass hud(textures);
    const engine::Result<void> hudPrograms = hud.Create(compiler);
    EXPECT_TRUE(hudPrograms.Ok()) << hudPrograms.Error();
}

}  // namespace
