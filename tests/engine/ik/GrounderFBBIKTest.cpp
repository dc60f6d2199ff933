/*
 * Checks that the grounder lifts the feet onto the ground by casting a ray for each foot and
 * driving the foot effectors of a full body solver. FlatGround stands in for the physics scene:
 * the grounder calls its probe during Step(), and the probe records the ray and answers from a
 * height and normal that the test may change between frames. The tests then compare the feet with
 * their animated positions, and the recorded rays with the expected origin, direction and length.
 */
#include "engine/ik/GrounderFBBIK.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ik/IKFixture.h"

namespace {

using engine::FullBodyBipedIK;
using engine::GrounderFBBIK;
using engine::Vec3;
using ik_testing::Near;
using HB = engine::HumanBodyBones;

/// A flat ground at one height with one normal, as a ray cast would report it; records the rays.
struct FlatGround {
    struct Ray {
        Vec3 origin;
        Vec3 direction;
        float maxDistance;
    };
    float height = 0.0f;
    Vec3 normal = engine::kUp;
    std::vector<Ray> rays;

    engine::GroundProbe Probe() {
        // The callback captures this and reads height and normal at call time, so changes take
        // effect without a new probe. The FlatGround must stay in place for as long as the probe
        // may be called.
        return [this](Vec3 origin, Vec3 direction, float maxDistance, Vec3& hitPoint,
                      Vec3& hitNormal) {
            // Recorded before the hit test, so rays that miss are counted too.
            rays.push_back({origin, direction, maxDistance});
            const float distance = origin.y - height;
            // A hit needs a downward ray that starts at or above the ground and is long enough.
            // With the root at 0 and ground at 0.8, a ray starting below 0.8 gives a negative
            // distance and misses.
            if (direction.y >= 0.0f || distance < 0.0f || distance > maxDistance) {
                return false;
            }
            hitPoint = Vec3(origin.x, height, origin.z);
            hitNormal = engine::Normalize(normal);
            return true;
        };
    }
};

class IKGrounder : public ik_testing::IKTest {
protected:
    FullBodyBipedIK& ik = character.AddComponent<FullBodyBipedIK>();
    GrounderFBBIK& grounder = character.AddComponent<GrounderFBBIK>();
    FlatGround ground;
};

TEST_F(IKGrounder, PutsTheFeetOnTheGroundByTheMasterWeight) {
    struct Case {
        const char* name;
        float rootHeight;
        float groundHeight;
        Vec3 normal;
        float weight;
        float expectedLift;
    };
    const Vec3 slope = engine::Normalize(Vec3(0.3f, 1.0f, 0.0f));
    // The lift is the ground's height above the root times the weight: 2.1 - 2.0 at weight 1 gives
    // 0.1, and 0.1 at weight 0.5 gives 0.05. The slope changes the normal alone, since FlatGround
    // reports one height everywhere, so its lift stays 0.1.
    const Case cases[] = {
        {"full weight", 0.0f, 0.1f, engine::kUp, 1.0f, 0.1f},
        {"half weight", 0.0f, 0.1f, engine::kUp, 0.5f, 0.05f},
        {"weight zero", 0.0f, 0.1f, engine::kUp, 0.0f, 0.0f},
        {"standing higher", 2.0f, 2.1f, engine::kUp, 1.0f, 0.1f},
        {"ground out of reach", 0.0f, 0.8f, engine::kUp, 1.0f, 0.0f},
        {"on a slope", 0.0f, 0.1f, slope, 1.0f, 0.1f},
    };
    grounder.groundProbe = ground.Probe();
    // Between frames the bones hold the solved pose; the animated feet are the rest pose.
    const Vec3 restFeet[] = {At(HB::LeftFoot), At(HB::RightFoot)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        character.transform().SetPosition(Vec3(1.0f, c.rootHeight, -2.0f));
        ground.height = c.groundHeight;
        ground.normal = c.normal;
        // Rays pile up over frames, and the count of two below holds for a single step.
        ground.rays.clear();
        grounder.weight = c.weight;
        const Vec3 animated[] = {character.transform().TransformPoint(restFeet[0]),
                                 character.transform().TransformPoint(restFeet[1])};
        Step();

        // Fatal on failure, because the loop indexes the list: left foot first, then right.
        ASSERT_EQ(ground.rays.size(), 2u);
        for (int foot = 0; foot < 2; ++foot) {
            const HB bone = foot == 0 ? HB::LeftFoot : HB::RightFoot;
            SCOPED_TRACE(engine::BoneName(bone));
            const FlatGround::Ray& ray = ground.rays[static_cast<size_t>(foot)];
            EXPECT_TRUE(Near(
                ray.origin,
                Vec3(animated[foot].x, c.rootHeight + grounder.maxStep, animated[foot].z), 1e-5f));
            EXPECT_EQ(ray.direction, -engine::kUp);
            EXPECT_FLOAT_EQ(ray.maxDistance, 2.0f * grounder.maxStep);

            EXPECT_TRUE(Near(At(bone), animated[foot] + engine::kUp * c.expectedLift, 0.001f));
            // A raised foot shortens the distance from hip to ankle, so the knee has to bend; with
            // no lift there need be no bend to test.
            if (c.expectedLift > 0.0f) {
                const HB knee = foot == 0 ? HB::LeftLowerLeg : HB::RightLowerLeg;
                EXPECT_GT(At(knee).z, animated[foot].z) << "the knee bends forward";
            }
            // Below full weight the foot's rotation is merely part of the way to the ground's
            // normal.
            if (c.weight == 1.0f) {
                // The foot stays level with the ground however the knee bends.
                EXPECT_LT(engine::Angle(Bone(bone).rotation() * engine::kUp, c.normal), 0.1f);
            }
        }
    }
}

TEST_F(IKGrounder, LeavesTheFeetAloneWithoutGroundAndFreesThemWhenDisabled) {
    const Vec3 animated = At(HB::LeftFoot);
    Step();
    EXPECT_TRUE(Near(At(HB::LeftFoot), animated, 1e-5f)) << "the default probe finds no ground";

    grounder.groundProbe = ground.Probe();
    ground.height = 0.1f;
    Step();
    ASSERT_TRUE(Near(At(HB::LeftFoot), animated + Vec3(0.0f, 0.1f, 0.0f), 0.001f));

    grounder.SetEnabled(false);
    Step();
    EXPECT_TRUE(Near(At(HB::LeftFoot), animated, 1e-5f));
    // Disabling must also clear the weight it wrote into the solver, or the solver would go on
    // holding the foot at the last goal.
    EXPECT_EQ(ik.leftFootEffector.positionWeight, 0.0f);

    grounder.SetEnabled(true);
    // The ground is still set to 0.1, so a foot at its animated height shows that nothing was
    // probed.
    grounder.groundProbe = nullptr;
    Step();
    EXPECT_TRUE(Near(At(HB::LeftFoot), animated, 1e-5f)) << "an empty probe finds no ground";
}

TEST_F(IKGrounder, DrivesTheIKItIsGivenOnAnotherObject) {
    engine::GameObject& other = world().CreateObject("Grounding");
    auto& remote = other.AddComponent<GrounderFBBIK>();
    remote.ik = &ik;
    remote.groundProbe = ground.Probe();
    // With the character's own grounder off, a lifted foot can come from the remote one alone,
    // through the solver it was handed.
    grounder.SetEnabled(false);
    ground.height = 0.1f;
    const Vec3 animated = At(HB::RightFoot);
    Step();
    EXPECT_TRUE(Near(At(HB::RightFoot), animated + Vec3(0.0f, 0.1f, 0.0f), 0.001f));
}

}  // namespace
