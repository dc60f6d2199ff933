#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/AssetCatalogue.h"
#include "game/guidance/StepTrigger.h"
#include "game/guidance/StepsManager.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::ParticleSystem;
using engine::Vec3;
using game::SoundType;
using game::StepsManager;
using game::StepTrigger;
using testing_support::Near;
using testing_support::WorldTest;

constexpr int kGroundLayer = 0;
constexpr int kWaterLayer = 4;
constexpr float kPause = 0.2f;

// A kinematic walker whose two feet are trigger balls of radius 0.05, 0.1 above its origin's
// ground when raised. Ground is a box with its top at y = 0 around the origin; water is a trigger
// box with its top at y = 0 around x = 20, with nothing beneath it. Tests lower and raise feet
// and let the physics world find the touches.
class Steps : public WorldTest {
protected:
    Steps() { Build(); }

    void Build() {
        templates.clear();
        scene = &world().CreateScene("Steps");
        groundPivot = &scene->CreateObject("Ground");
        Box("Ground Box", {0, -0.5f, 0}, {10, 1, 10}, kGroundLayer, false)
            .transform()
            .SetParent(&groundPivot->transform(), false);
        Box("Water", {20, -0.25f, 0}, {4, 0.5f, 4}, kWaterLayer, true);

        walker = &scene->CreateObject("Walker");
        walker->SetLayer(8);
        walker->AddComponent<engine::Rigidbody>().isKinematic = true;
        manager = &walker->AddComponent<StepsManager>();
        manager->GroundLayer = engine::LayerMask::Layer(kGroundLayer);
        manager->WaterMask = engine::LayerMask::Layer(kWaterLayer);
        manager->Scale = Vec3(0.5f);
        auto& catalogue = world().System<engine::AssetCatalogue>();
        ground = catalogue.Load<engine::AudioClip>("FootstepGround");
        water = catalogue.Load<engine::AudioClip>("FootstepWater");
        manager->clips = {ground};
        manager->WaterClips = {water};
        manager->Tracks = Template("Footprints");
        manager->Dust = Template("Dust");
        manager->WaterSplash = Template("Splash");

        left = &Foot("Left Foot", -0.1f);
        right = &Foot("Right Foot", 0.1f);
        Step();
    }

    engine::GameObject& Box(const std::string& name, Vec3 position, Vec3 size, int layer,
                            bool trigger) {
        engine::GameObject& object = scene->CreateObject(name);
        object.SetLayer(layer);
        object.transform().SetPosition(position);
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.size = size;
        box.isTrigger = trigger;
        return object;
    }
    // Effects stay templates until the first step: switched off, outside the walker.
    ParticleSystem* Template(const std::string& name) {
        engine::GameObject& object = scene->CreateObject(name);
        object.SetActive(false);
        auto& particles = object.AddComponent<ParticleSystem>();
        particles.playOnAwake = false;
        particles.startLifetime = 30.0f;
        particles.startSpeed = name == "Footprints" ? 0.0f : 1.0f;
        particles.renderMode = name == "Footprints" ? ParticleSystem::RenderMode::Oriented
                                                    : ParticleSystem::RenderMode::Billboard;
        templates.push_back(&particles);
        return &particles;
    }
    StepTrigger& Foot(const std::string& name, float x) {
        engine::GameObject& foot = scene->CreateObject(name);
        foot.transform().SetParent(&walker->transform(), false);
        foot.transform().SetLocalPosition({x, 0.1f, 0});
        auto& ball = foot.AddComponent<engine::SphereCollider>();
        ball.radius = 0.05f;
        ball.isTrigger = true;
        return foot.AddComponent<StepTrigger>();
    }

    // Puts the foot 0.02 above the walker's ground, so that its ball dips into it.
    void Lower(StepTrigger& foot) { SetHeight(foot, 0.02f); }
    void Raise(StepTrigger& foot) { SetHeight(foot, 0.1f); }
    static void SetHeight(StepTrigger& foot, float y) {
        Vec3 local = foot.transform().localPosition();
        local.y = y;
        foot.transform().SetLocalPosition(local);
    }

    int Footprints() const { return manager->Tracks->particleCount(); }
    int DustParticles() const { return manager->Dust->particleCount(); }
    int SplashParticles() const { return manager->WaterSplash->particleCount(); }
    static const engine::AudioClip* Playing(const StepTrigger& foot) {
        const engine::AudioSource* source = foot.StepAudio.Get();
        return source != nullptr && source->isPlaying() ? source->clip.Get() : nullptr;
    }

    engine::Scene* scene = nullptr;
    engine::GameObject* groundPivot = nullptr;  // on the ground's surface, so that tilting it
                                                // keeps the surface under the feet
    engine::GameObject* walker = nullptr;
    StepsManager* manager = nullptr;
    StepTrigger* left = nullptr;
    StepTrigger* right = nullptr;
    engine::AudioClip* ground = nullptr;
    engine::AudioClip* water = nullptr;
    std::vector<ParticleSystem*> templates;
};

TEST_F(Steps, GroundStepLeavesAFootprintAndDustFromCopiesOfTheTemplatesAndPlaysAGroundClip) {
    Lower(*left);
    StepSeconds(0.05f);

    for (ParticleSystem* original : templates) {
        EXPECT_FALSE(original->gameObject().activeSelf()) << "the template stays as it was";
        EXPECT_EQ(original->particleCount(), 0);
    }
    for (ParticleSystem* copy :
         {manager->Tracks.Get(), manager->Dust.Get(), manager->WaterSplash.Get()}) {
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->gameObject().activeInHierarchy());
        EXPECT_EQ(copy->transform().parent(), &walker->transform());
    }
    EXPECT_EQ(manager->Tracks->renderMode, ParticleSystem::RenderMode::Oriented)
        << "the copy has the template's fields";
    EXPECT_TRUE(Near(manager->Tracks->transform().localScale(), Vec3(0.5f)));
    EXPECT_TRUE(Near(manager->Dust->transform().localScale(), Vec3(0.5f)));
    EXPECT_TRUE(Near(manager->WaterSplash->transform().localScale(), Vec3(1.0f)));

    ASSERT_EQ(Footprints(), 1);
    const Vec3 foot = left->transform().position();
    EXPECT_TRUE(Near(manager->Tracks->Particles()[0].position, {foot.x, 0.0085f, foot.z}));
    EXPECT_EQ(DustParticles(), 30);
    EXPECT_TRUE(Near(manager->Dust->transform().position(), {foot.x, 0.0085f, foot.z}));
    EXPECT_EQ(SplashParticles(), 0);
    EXPECT_EQ(Playing(*left), ground);
    EXPECT_EQ(Playing(*right), nullptr);

    // Later steps reuse the copies.
    const ParticleSystem* tracks = manager->Tracks.Get();
    Raise(*left);
    StepSeconds(0.3f);
    Lower(*right);
    StepSeconds(0.05f);
    EXPECT_EQ(manager->Tracks.Get(), tracks);
    EXPECT_EQ(Footprints(), 2);
    EXPECT_EQ(Playing(*right), ground);
}

TEST_F(Steps, FootprintLiesOnTheSurfaceWithItsToeWhereTheFootPoints) {
    struct Case {
        const char* name;
        float slope;  // degrees of the ground about X
        float yaw;    // degrees of the walker about Y
    };
    for (const Case& c : std::vector<Case>{
             {"flat", 0, 0}, {"turned", 0, 40}, {"slope", 20, 0}, {"turned on a slope", -15, 60}}) {
        SCOPED_TRACE(c.name);
        groundPivot->transform().SetEulerAngles({c.slope, 0, 0});
        walker->transform().SetEulerAngles({0, c.yaw, 0});
        Raise(*left);
        StepSeconds(0.3f);
        if (manager->Tracks) {
            manager->Tracks->Clear();
        }
        Lower(*left);
        StepSeconds(0.05f);

        ASSERT_EQ(Footprints(), 1);
        const engine::Quat lying = engine::Euler(manager->Tracks->Particles()[0].rotation3D);
        const Vec3 normal = groundPivot->transform().up();
        EXPECT_TRUE(Near(lying * engine::kUp, normal, 1e-3f)) << "the print faces up";
        // The toe lies on the surface, pointing as the foot does (the shortest turn onto a slope
        // that the foot crosses at an angle twists it a little).
        const Vec3 toe = lying * engine::kForward;
        const Vec3 heading =
            engine::Normalize(engine::ProjectOnPlane(walker->transform().forward(), normal));
        EXPECT_NEAR(engine::Dot(toe, normal), 0.0f, 1e-3f);
        EXPECT_LT(engine::Angle(toe, heading), 15.0f);
        // The dust is thrown along the surface, where the toe points.
        EXPECT_TRUE(Near(manager->Dust->transform().forward(), toe, 1e-3f));
    }
}

TEST_F(Steps, WaterStepSplashesAndPlaysAWaterClip) {
    walker->transform().SetPosition({20, 0, 0});
    Step();
    Lower(*left);
    StepSeconds(0.05f);

    EXPECT_EQ(SplashParticles(), 30);
    const Vec3 foot = left->transform().position();
    EXPECT_TRUE(Near(manager->WaterSplash->transform().position(), {foot.x, 0.0085f, foot.z}));
    EXPECT_EQ(Footprints(), 0);
    EXPECT_EQ(DustParticles(), 0);
    EXPECT_EQ(Playing(*left), water);
}

TEST_F(Steps, OnePauseServesAllFeetAndEveryColliderTouched) {
    // Two feet landing 0.1 s apart make one step.
    Lower(*left);
    StepSeconds(0.1f);
    Lower(*right);
    StepSeconds(0.05f);
    EXPECT_EQ(Footprints(), 1);
    EXPECT_EQ(Playing(*right), nullptr);

    // Once the pause is over, the next landing is a step of its own.
    Raise(*left);
    Raise(*right);
    StepSeconds(0.3f);
    Lower(*right);
    StepSeconds(0.05f);
    EXPECT_EQ(Footprints(), 2);

    // A foot that touches two colliders in the same step makes one step.
    Raise(*right);
    Box("Kerb", {-0.1f, -0.49f, 0.5f}, {0.5f, 1, 1}, kGroundLayer, false);
    StepSeconds(0.3f);
    walker->transform().SetPosition({0, 0, 0.25f});
    Lower(*left);
    StepSeconds(0.05f);
    EXPECT_EQ(Footprints(), 3);
}

TEST_F(Steps, AFootStillInsideAColliderStartsThePauseButShowsNothing) {
    Lower(*left);
    StepSeconds(0.3f);
    ASSERT_EQ(Footprints(), 1);
    ASSERT_FALSE(manager->waitrack);
    left->StepAudio->Stop();

    // Still in the ground, the foot reaches into a kerb as well.
    Box("Kerb", {-0.1f, 0.05f, 0}, {0.3f, 0.1f, 0.3f}, kGroundLayer, false);
    StepSeconds(0.05f);
    EXPECT_TRUE(manager->waitrack);
    EXPECT_EQ(Footprints(), 1);
    EXPECT_EQ(Playing(*left), nullptr);
}

TEST_F(Steps, StepsThatShowNothingStillStartThePause) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        bool particles;
    };
    const std::vector<Case> cases = {
        {"steps switched off", [this] { manager->EnableSteps(false); }, false},
        // The foot touches a trigger 1.2 m above the ground: nothing lies within a metre.
        {"nothing below",
         [this] {
             walker->transform().SetPosition({0, 1.2f, 0});
             Box("Cloud", {0, 1.2f, 0}, {2, 0.1f, 2}, kGroundLayer, true);
         },
         false},
        {"no clips", [this] { manager->clips.clear(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeWorld();
        Build();
        c.setUp();
        Lower(*left);
        StepSeconds(0.05f);
        EXPECT_TRUE(manager->waitrack);
        EXPECT_EQ(Footprints(), c.particles ? 1 : 0);
        EXPECT_EQ(DustParticles(), c.particles ? 30 : 0);
        EXPECT_EQ(SplashParticles(), 0);
        EXPECT_EQ(Playing(*left), nullptr);

        // While the pause runs the other foot's landing is ignored, whatever it would show.
        manager->EnableSteps(true);
        manager->clips = {ground};
        walker->transform().SetPosition({0, 0, 0});
        Lower(*right);
        StepSeconds(0.05f);
        EXPECT_EQ(Playing(*right), nullptr);
    }
}

TEST_F(Steps, AHumanoidSwitchedOffDuringThePauseStepsAgainWhenBack) {
    Lower(*left);
    StepSeconds(0.05f);
    ASSERT_TRUE(manager->waitrack);
    walker->SetActive(false);
    StepSeconds(0.5f);
    walker->SetActive(true);
    Raise(*left);
    StepSeconds(0.05f);
    Lower(*right);
    StepSeconds(0.05f);
    EXPECT_EQ(Footprints(), 2);
    EXPECT_EQ(Playing(*right), ground);
}

TEST_F(Steps, AFootSetsUpItsAudioSourceFromItsSoundTypeAndTheManager) {
    engine::GameObject& own = scene->CreateObject("Foot With A Source");
    own.SetActive(false);
    own.transform().SetParent(&walker->transform(), false);
    auto& existing = own.AddComponent<engine::AudioSource>();
    auto& positioned = own.AddComponent<StepTrigger>();
    positioned.m_SoundType = SoundType::ThreeDimensionSound;
    manager->StepsVolume = 0.6f;
    own.SetActive(true);
    EXPECT_EQ(positioned.StepAudio.Get(), &existing);
    EXPECT_EQ(existing.spatialBlend, 1.0f);
    EXPECT_EQ(existing.volume, 0.6f);

    // The feet of the fixture had no source: each got one of its own, flat, at the volume then.
    ASSERT_NE(left->StepAudio.Get(), nullptr);
    EXPECT_NE(left->StepAudio.Get(), right->StepAudio.Get());
    EXPECT_EQ(left->StepAudio->spatialBlend, 0.0f);
    EXPECT_EQ(left->StepAudio->volume, 0.2f);
    EXPECT_EQ(left->_StepsManager.Get(), manager);

    // A foot without a manager above it makes no steps, but still knows it is in a collider.
    engine::GameObject& stray = scene->CreateObject("Stray Foot");
    stray.AddComponent<engine::Rigidbody>().isKinematic = true;
    auto& ball = stray.AddComponent<engine::SphereCollider>();
    ball.radius = 0.05f;
    ball.isTrigger = true;
    auto& alone = stray.AddComponent<StepTrigger>();
    EXPECT_FALSE(alone._StepsManager);
    stray.transform().SetPosition({3, 0.02f, 3});
    StepSeconds(0.05f);
    EXPECT_TRUE(alone.HasTrack());
    EXPECT_FALSE(manager->waitrack);
    stray.transform().SetPosition({3, 0.5f, 3});
    StepSeconds(0.05f);
    EXPECT_FALSE(alone.HasTrack());
}

}  // namespace
