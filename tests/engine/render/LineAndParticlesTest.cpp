/*
 * Checks the vertices and particles that effects are made of, without drawing them. Gradients are
 * sampled directly; lines and particle systems live in a test world, where ribbons are built on
 * request for a given camera position and particles are born, age and die as the world is stepped.
 * The particle tests therefore reason in rate times time or distance, with tolerances for where a
 * step happens to fall.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::Vec3;
using testing_support::WorldTest;

TEST(Gradient, BlendsBetweenKeysAndHoldsAtTheEnds) {
    // The two keys sit at 0 and 1. At 0.5 each channel is halfway, alpha included, as it falls
    // from 1 to 0; at -1 and 2 the nearer key's colour holds.
    const engine::Gradient g = engine::Gradient::Between({1, 0, 0, 1}, {0, 0, 1, 0});
    struct Case {
        float t;
        Color expected;
    };
    for (const Case& c :
         {Case{-1.0f, {1, 0, 0, 1}}, Case{0.5f, {0.5f, 0, 0.5f, 0.5f}}, Case{2.0f, {0, 0, 1, 0}}}) {
        const Color got = g.Evaluate(c.t);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << "t " << c.t << " channel " << i;
        }
    }
    EXPECT_EQ(engine::Gradient{}.Evaluate(0.3f), Color(1.0f)) << "no keys: opaque white";
}

class Lines : public WorldTest {};

TEST_F(Lines, FlatRibbonAlongTheObjectsAxisWidensFromStartToEnd) {
    engine::GameObject& object = world().CreateObject("PathLine");
    // Turned 90 degrees about X, the object's Z axis points down: the ribbon lies flat.
    object.transform().SetEulerAngles({90, 0, 0});
    auto& line = object.AddComponent<engine::LineRenderer>();
    line.alignment = engine::LineRenderer::Alignment::TransformZ;
    line.startWidth = 0.5f;
    line.endWidth = 1.5f;
    // Two legs of 4 units with a corner between them, so the middle point is at 4 of 8 units and
    // the width there is (0.5 + 1.5) / 2 = 1.
    line.SetPositions({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}});
    const auto ribbon = line.BuildRibbon({0, 100, 0});
    // Two vertices for each point, one on either side: point i owns vertices 2i and 2i + 1. The
    // indices 0 and 1, 2, and 4 and 5 below rely on that order.
    ASSERT_EQ(ribbon.size(), 6u);
    for (const auto& v : ribbon) {
        EXPECT_NEAR(v.position.y, 0.0f, 1e-5f) << "flat on the ground";
    }
    EXPECT_NEAR(engine::Distance(ribbon[0].position, ribbon[1].position), 0.5f, 1e-5f);
    EXPECT_NEAR(engine::Distance(ribbon[4].position, ribbon[5].position), 1.5f, 1e-5f);
    EXPECT_FLOAT_EQ(line.Length(), 8.0f);
    EXPECT_FLOAT_EQ(ribbon[2].uv.x, 0.5f) << "stretched: half way along";
    line.textureMode = engine::LineRenderer::TextureMode::Tile;
    EXPECT_FLOAT_EQ(line.BuildRibbon({0, 100, 0})[2].uv.x, 4.0f / 1.0f)
        << "tiled: once per width (1.0 at the middle point)";
    // A single point has no direction to run in, so the result is an empty ribbon rather than a
    // degenerate one.
    line.SetPositions({{0, 0, 0}});
    EXPECT_TRUE(line.BuildRibbon({0, 100, 0}).empty());
}

TEST_F(Lines, ViewAlignedRibbonFacesTheCamera) {
    auto& line = world().CreateObject("Trail").AddComponent<engine::LineRenderer>();
    line.SetPositions({{0, 0, 0}, {4, 0, 0}});
    // The line runs along X and the camera looks at its middle along Z, so the direction square to
    // both is Y. The sign is left open, as either side may come first.
    const auto ribbon = line.BuildRibbon({2, 0, -10});
    const Vec3 across = ribbon[1].position - ribbon[0].position;
    EXPECT_NEAR(std::abs(across.y), 1.0f, 1e-5f) << "the width runs across the view";
}

class Particles : public WorldTest {};

TEST_F(Particles, EmitsAtItsRateWhilePlayingAndParticlesDieOfAge) {
    engine::GameObject& object = world().CreateObject("Dust");
    auto& dust = object.AddComponent<engine::ParticleSystem>();
    dust.rateOverTime = {20.0f, 20.0f};
    dust.startLifetime = 0.5f;
    StepSeconds(1.0f, 0.01f);
    // 20 a second, each living half a second: about 10 alive at a time.
    EXPECT_NEAR(dust.particleCount(), 10, 2);
    // Stop ends the emission but leaves the living particles to age: 0.6 s is longer than their
    // 0.5 s of life, so none is left.
    dust.Stop();
    StepSeconds(0.6f, 0.01f);
    EXPECT_EQ(dust.particleCount(), 0);
    dust.emissionEnabled = false;
    dust.Play();
    StepSeconds(0.5f, 0.01f);
    EXPECT_EQ(dust.particleCount(), 0) << "emission off: only Emit throws particles";
}

TEST_F(Particles, OverDistanceEmitsPerMetreMovedAndANewRateTakesHoldAtOnce) {
    engine::GameObject& object = world().CreateObject("Trail");
    auto& trail = object.AddComponent<engine::ParticleSystem>();
    // Far longer than the 1.7 s this test steps through, so no particle dies and the count is the
    // total emitted since the last Clear.
    trail.startLifetime = 100.0f;
    trail.emissionMode = engine::ParticleSystem::EmissionMode::OverDistance;
    // Set although the mode is over distance: if it counted, half a second of standing still would
    // give 25 particles instead of none.
    trail.rateOverTime = {50.0f, 50.0f};
    trail.rateOverDistance = {4.0f, 4.0f};
    StepSeconds(0.5f, 0.01f);
    EXPECT_EQ(trail.particleCount(), 0) << "standing still, over distance: nothing";
    for (int i = 1; i <= 50; ++i) {
        object.transform().SetPosition(Vec3(0.05f * static_cast<float>(i), 0.0f, 0.0f));
        Step(1, 0.01f);
    }
    EXPECT_NEAR(trail.particleCount(), 10, 1) << "2.5 m at 4 a metre";

    // Over time again, at a rate that a controller then drops to 0 in the middle of a second.
    trail.Clear();
    // Starting from the cleared system, 0.2 s at 50 a second makes 10.
    trail.emissionMode = engine::ParticleSystem::EmissionMode::OverTime;
    StepSeconds(0.2f, 0.01f);
    EXPECT_NEAR(trail.particleCount(), 10, 1);
    trail.rateOverTime = {0.0f, 0.0f};
    const int before = trail.particleCount();
    StepSeconds(0.5f, 0.01f);
    EXPECT_EQ(trail.particleCount(), before) << "the zero rate holds from the next step";
}

TEST_F(Particles, EmitPlacesParticlesWhereAskedAndTheyFlyOutOfTheCone) {
    engine::GameObject& object = world().CreateObject("Tracks");
    object.transform().SetEulerAngles({-90, 0, 0});  // +Z turned to point up
    auto& tracks = object.AddComponent<engine::ParticleSystem>();
    tracks.playOnAwake = false;
    // With its own emission off, the 31 particles counted below come from the two Emit calls
    // alone.
    tracks.emissionEnabled = false;
    tracks.startSpeed = 2.0f;
    // Emitted first, so it is particle 0 and owns the corners 0 to 3 of the quads looked at
    // further down.
    tracks.Emit({Vec3(3, 0, 1), Vec3(0, 45, 0)}, 1);
    tracks.Emit(30);
    ASSERT_EQ(tracks.particleCount(), 31);
    EXPECT_EQ(tracks.Particles()[0].position, Vec3(3, 0, 1));
    EXPECT_EQ(tracks.Particles()[0].rotation3D, Vec3(0, 45, 0));
    for (const auto& p : tracks.Particles()) {
        // Within 25 degrees of straight up at speed 2 the upward part is at least 2 * cos(25),
        // about 1.813. The particle placed by hand is held to this as well.
        EXPECT_GT(p.velocity.y, 2.0f * std::cos(glm::radians(25.0f)) - 1e-3f);
    }
    const auto quads = tracks.BuildBillboards({0, 0, -10}, {0, 1, 0});
    EXPECT_EQ(quads.size(), 31u * 4u);
    // Facing the camera, the first quad stands upright.
    EXPECT_GT(std::abs(quads[2].position.y - quads[0].position.y), 0.1f);

    // Oriented, a footprint lies flat on the ground, turned by its rotation: its long side
    // (texture v) runs along the heading of 45 degrees.
    tracks.renderMode = engine::ParticleSystem::RenderMode::Oriented;
    const auto flat = tracks.BuildBillboards({0, 0, -10}, {0, 1, 0});
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(flat[static_cast<size_t>(i)].position.y, 0.0f, 1e-5f) << "corner " << i;
    }
    // From corner 0 to corner 3 the quad runs along its length. Turned 45 degrees about Y, the +Z
    // heading has equal parts of X and Z, and the sign check rules out a print that points
    // backwards.
    const Vec3 along = flat[3].position - flat[0].position;
    EXPECT_NEAR(along.x, along.z, 1e-5f);
    EXPECT_GT(along.z, 0.0f);
}

}  // namespace
