/*
 * Compares the shader sources built into the program with the files under the source directory, so
 * that an edited shader and its embedded copy cannot drift apart unnoticed.
 */
#include "engine/render/gl/EmbeddedShaders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(EmbeddedShaders, HoldEachFileAsItIsWritten) {
    namespace shaders = engine::shaders;
    // The list is kept by hand: a shader is compared only if it is named here.
    for (const engine::ShaderFile* file :
         {&shaders::kPreludeDesktop,     &shaders::kShared,
          &shaders::kLitVertex,          &shaders::kLitFragment,
          &shaders::kDepthVertex,        &shaders::kDepthFragment,
          &shaders::kSkyVertex,          &shaders::kSkyFragment,
          &shaders::kLineVertex,         &shaders::kLineFragment,
          &shaders::kEffectVertex,       &shaders::kEffectFragment,
          &shaders::kHudVertex,          &shaders::kHudFlatFragment,
          &shaders::kHudPictureFragment, &shaders::kHudTextFragment,
          &shaders::kHudDiscFragment,    &shaders::kHudRoundedFragment,
          &shaders::kHudCutFragment,     &shaders::kHudRadialFragment,
          &shaders::kPreludeWeb}) {
        const std::string path(file->path);
        SCOPED_TRACE(path);
        EXPECT_EQ(path.rfind("engine/render/gl/shaders/", 0), 0u);
        // Binary mode keeps the line endings as they are on disk, so the comparison is byte for
        // byte on Windows too.
        std::ifstream in(std::string(KORAVELLE_SOURCE_DIR) + "/" + path, std::ios::binary);
        ASSERT_TRUE(in) << "no such file";
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(file->text, text.str());
    }
}

}  // namespace
