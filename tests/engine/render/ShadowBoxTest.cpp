#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Random.h"
#include "engine/render/ShadowBox.h"

namespace {

using engine::Vec3;
using engine::Vec4;

constexpr float kDistance = 40.0f;
constexpr int kTexels = 512;

/// A camera at `eye` looking at `target`, 60 degrees high at 16:9, seeing up to 500 units.
engine::RenderFrame Camera(Vec3 eye, Vec3 target) {
    engine::RenderFrame frame;
    frame.hasCamera = true;
    frame.cameraPosition = eye;
    frame.cameraForward = engine::Normalize(target - eye);
    frame.view = glm::lookAtLH(eye, target, Vec3(0.0f, 1.0f, 0.0f));
    frame.projection = glm::perspectiveLH(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f);
    frame.lightDirection = engine::Normalize(Vec3(0.35f, -0.8f, 0.45f));
    return frame;
}

bool Inside(const engine::Mat4& box, Vec3 p) {
    const Vec4 c = box * Vec4(p, 1.0f);
    return std::abs(c.x) <= c.w && std::abs(c.y) <= c.w && std::abs(c.z) <= c.w;
}

/// A point of the camera's view at screen place (x, y) in [-1, 1] and `depth` along it.
Vec3 Seen(const engine::RenderFrame& frame, float x, float y, float depth) {
    const engine::Mat4 toWorld = glm::inverse(frame.projection * frame.view);
    const Vec4 far = toWorld * Vec4(x, y, 1.0f, 1.0f);
    const Vec3 ray = Vec3(far) / far.w - frame.cameraPosition;
    return frame.cameraPosition + ray * (depth / engine::Dot(ray, frame.cameraForward));
}

const std::vector<engine::RenderFrame> kCameras{
    Camera({0, 2, -6}, {0, 1, 0}),       Camera({30, 12, 40}, {10, 0, 20}),
    Camera({-5, 1.5f, 3}, {-40, 1, 10}), Camera({0, 40, 0}, {1, 0, 1}),
    Camera({8, 0.5f, -20}, {8, 3, -60}),
};

TEST(ShadowBox, HoldsEveryCasterOfTheSeenPartAndWhatStandsBetweenItAndTheLight) {
    engine::Random random(7);
    for (std::size_t c = 0; c < kCameras.size(); ++c) {
        SCOPED_TRACE("camera " + std::to_string(c));
        const engine::RenderFrame& frame = kCameras[c];
        const engine::Mat4 box = engine::FitShadowBox(frame, kDistance, kTexels);
        for (int i = 0; i < 400; ++i) {
            const Vec3 p = Seen(frame, random.NextFloat(-1.0f, 1.0f), random.NextFloat(-1.0f, 1.0f),
                                random.NextFloat(0.3f, kDistance));
            ASSERT_TRUE(Inside(box, p)) << "a seen point " << i;
            // Off screen, up to 50 units towards the light: its shadow falls on the seen point.
            const Vec3 caster = p - frame.lightDirection * random.NextFloat(0.0f, 50.0f);
            ASSERT_TRUE(Inside(box, caster)) << "a caster of the seen point " << i;
        }
        // Beyond the distance, the view is not held whole.
        int beyond = 0;
        for (int i = 0; i < 100; ++i) {
            beyond += Inside(box, Seen(frame, random.NextFloat(-1.0f, 1.0f),
                                       random.NextFloat(-1.0f, 1.0f), 6.0f * kDistance))
                          ? 0
                          : 1;
        }
        EXPECT_GT(beyond, 0);
    }
}

TEST(ShadowBox, KeepsItsSizeAndMovesByWholeTexelsAsTheCameraMoves) {
    const engine::RenderFrame start = kCameras[0];
    const engine::Mat4 first = engine::FitShadowBox(start, kDistance, kTexels);
    const Vec3 fixed(3.0f, 0.0f, 5.0f);
    const Vec4 at = first * Vec4(fixed, 1.0f);
    for (int i = 1; i <= 30; ++i) {
        SCOPED_TRACE(i);
        // Walking and turning.
        const float t = static_cast<float>(i) * 0.137f;
        const Vec3 eye(t * 1.3f, 2.0f, -6.0f + t);
        const engine::RenderFrame frame = Camera(eye, eye + Vec3(std::sin(t), -0.2f, std::cos(t)));
        const engine::Mat4 box = engine::FitShadowBox(frame, kDistance, kTexels);
        // The same scale: a texel covers the same ground.
        EXPECT_NEAR(engine::Length(Vec3(glm::row(box, 0))),
                    engine::Length(Vec3(glm::row(first, 0))), 1e-6f);
        // A fixed point moves on the map by whole texels only.
        const Vec4 now = box * Vec4(fixed, 1.0f);
        for (int axis = 0; axis < 2; ++axis) {
            const float texels = (now[axis] - at[axis]) * 0.5f * kTexels;
            EXPECT_NEAR(texels, std::round(texels), 0.02f) << "axis " << axis;
        }
    }
}

}  // namespace
