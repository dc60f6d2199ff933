#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshDetail.h"

namespace {

using engine::Mat4;
using engine::Mesh;
using engine::Vec3;

TEST(MeshDetail, MeasuresTheSizeOnScreenOfAPlacedMeshInPixels) {
    // 90 degrees high on a screen 720 pixels tall: at distance d, d units span the half height.
    const Mat4 view = glm::lookAtLH(Vec3(0.0f), Vec3(0, 0, 1), Vec3(0, 1, 0));
    const Mat4 viewProjection = glm::perspectiveLH(glm::radians(90.0f), 1.0f, 0.1f, 100.0f) * view;
    const engine::MeshBounds unit = Mesh::Builtin("Sphere")->ComputeBounds();
    struct Case {
        Vec3 place;
        float scale;
        float pixels;  ///< of the bounding sphere, sqrt(3) of the box's edge
    };
    const float diagonal = std::sqrt(3.0f);
    for (const Case& c :
         {Case{{0, 0, 10}, 1.0f, diagonal * 36.0f}, Case{{0, 0, 20}, 1.0f, diagonal * 18.0f},
          Case{{3, -2, 10}, 4.0f, diagonal * 144.0f}, Case{{0, 0, 0.5f}, 2.0f, INFINITY}}) {
        SCOPED_TRACE(c.place.z);
        const Mat4 model = glm::scale(glm::translate(Mat4(1.0f), c.place), Vec3(c.scale));
        const float pixels = engine::PixelsAcross(viewProjection, model, unit, 720.0f);
        if (std::isinf(c.pixels)) {
            EXPECT_TRUE(std::isinf(pixels)) << "the camera is inside it";
        } else {
            EXPECT_NEAR(pixels, c.pixels, c.pixels * 0.02f);
        }
    }
    // An orthographic view 20 units high: a unit sphere's box covers a twentieth of the screen
    // times its diagonal, wherever it is along the view.
    const Mat4 ortho = glm::orthoLH(-10.0f, 10.0f, -10.0f, 10.0f, 0.1f, 100.0f) * view;
    for (const float z : {5.0f, 50.0f}) {
        EXPECT_NEAR(
            engine::PixelsAcross(ortho, glm::translate(Mat4(1.0f), Vec3(0, 0, z)), unit, 720.0f),
            diagonal * 36.0f, 0.1f);
    }
    // However large: a shadow map's view is never inside a tree crown.
    const Mat4 large = glm::scale(glm::translate(Mat4(1.0f), Vec3(0, 0, 5)), Vec3(4.0f));
    EXPECT_NEAR(engine::PixelsAcross(ortho, large, unit, 720.0f), diagonal * 144.0f, 0.5f);
}

TEST(MeshDetail, RoundMeshesSmallOnScreenHaveFewerTrianglesAndTheRestStayAsTheyAre) {
    for (const char* name : {"Sphere", "Capsule", "Cylinder"}) {
        SCOPED_TRACE(name);
        const Mesh* full = Mesh::Builtin(name);
        EXPECT_EQ(engine::MeshForSize(full, engine::kFullDetailPixels), full);
        EXPECT_EQ(engine::MeshForSize(full, 2000.0f), full);
        const Mesh* medium = engine::MeshForSize(full, engine::kMediumDetailPixels);
        const Mesh* coarse = engine::MeshForSize(full, engine::kMediumDetailPixels - 1.0f);
        EXPECT_LT(medium->triangleCount(), full->triangleCount());
        EXPECT_LT(coarse->triangleCount(), medium->triangleCount());
        // The same shape: the same box.
        for (const Mesh* version : {medium, coarse}) {
            const engine::MeshBounds a = full->ComputeBounds();
            const engine::MeshBounds b = version->ComputeBounds();
            EXPECT_NEAR(engine::Distance(a.min, b.min), 0.0f, 0.05f);
            EXPECT_NEAR(engine::Distance(a.max, b.max), 0.0f, 0.05f);
        }
    }
    for (const char* name : {"Box", "Plane"}) {
        const Mesh* mesh = Mesh::Builtin(name);
        EXPECT_EQ(engine::MeshForSize(mesh, 3.0f), mesh) << name;
    }
}

}  // namespace
