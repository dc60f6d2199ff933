/*
 * Covers small maths and transform helpers: damping, a two-way pick, nearest-transform search,
 * turning towards a point and aligning one object with another. The pure functions are tested on
 * plain values, while the rest use objects placed in a test world. Exact comparisons are used
 * where no rounding is expected, and tolerances where angles or repeated steps are involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/core/Align.h"
#include "game/core/ZoMethods.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Ref;
using engine::Transform;
using engine::Vec3;
using game::ZoMethods;
using testing_support::WorldTest;

TEST(ZoMethods, DampHoldsAtZeroSpeedAndArrivesAtLargeSpeed) {
    EXPECT_EQ(ZoMethods::Damp(2.0f, 10.0f, 0.0f, 0.016f), 2.0f);
    EXPECT_FLOAT_EQ(ZoMethods::Damp(2.0f, 10.0f, 1e4f, 1.0f), 10.0f);
    // Frame-rate independent: ten steps of 0.01 s land where one step of 0.1 s does.
    float stepped = 0.0f;
    for (int i = 0; i < 10; ++i) {
        stepped = ZoMethods::Damp(stepped, 1.0f, 3.0f, 0.01f);
    }
    // A plain blend by speed times step would fail: ten steps of 0.03 reach 1 - 0.97^10, about
    // 0.263, but one step of 0.3 reaches 0.3.
    EXPECT_NEAR(stepped, ZoMethods::Damp(0.0f, 1.0f, 3.0f, 0.1f), 1e-5f);
    EXPECT_EQ(ZoMethods::Damp(Vec3(0), Vec3(4, 8, 0), 1e4f, 1.0f), Vec3(4, 8, 0));
}

TEST(ZoMethods, BoolConditionPicksBySwitch) {
    EXPECT_EQ(ZoMethods::BoolCondition(false, 5, 7), 7);
    EXPECT_EQ(ZoMethods::BoolCondition(true, 5, 7), 5);
}

class ZoMethodsInScene : public WorldTest {
protected:
    Transform& At(Vec3 p) {
        engine::GameObject& object = world().CreateObject("P");
        object.transform().SetPosition(p);
        return object.transform();
    }
};

TEST_F(ZoMethodsInScene, ClosestTransformKeepsTheEarlierOfATieAndNoneForEmpty) {
    Transform& a = At({2, 0, 0});
    Transform& b = At({-2, 0, 0});
    Transform& c = At({5, 0, 0});
    // Seen from the origin, a and b are both 2 away and c is 5, so list order decides between a
    // and b. From x = 4 the distances are 1 for c, 2 for a and 6 for b.
    const std::vector<Ref<Transform>> all = {&c, &a, &b};
    EXPECT_EQ(ZoMethods::GetClosestTranfrom(all, Vec3(0)), &a);
    EXPECT_EQ(ZoMethods::GetClosestTranfrom(std::vector<Ref<Transform>>{&b, &a}, Vec3(0)), &b);
    EXPECT_EQ(ZoMethods::GetClosestTranfrom(all, At({4, 0, 0})), &c);
    EXPECT_EQ(ZoMethods::GetClosestTranfrom(std::vector<Ref<Transform>>{}, Vec3(0)), nullptr);
}

TEST_F(ZoMethodsInScene, LookAtTurnsOnlyAboutTheVerticalAxis) {
    Transform& t = At({0, 0, 0});
    // The height of 5 must be ignored: equal x and z offsets of 3 give a turn of 45 degrees and no
    // tilt.
    ZoMethods::LookAt({3, 5, 3}, t);
    const Vec3 forward = t.forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    EXPECT_NEAR(t.eulerAngles().y, 45.0f, 1e-3f);
}

TEST_F(ZoMethodsInScene, AlignComponentMovesAndTurnsItsObjectOntoTheTarget) {
    Transform& target = At({1, 2, 3});
    target.SetEulerAngles({0, 90, 0});
    engine::GameObject& mover = world().CreateObject("Mover");
    mover.AddComponent<game::Align>().AlignTransform(&target);
    EXPECT_EQ(mover.transform().position(), Vec3(1, 2, 3));
    // Rotations are compared by the angle between them, since two different quaternions can
    // describe the same orientation.
    EXPECT_NEAR(engine::Angle(mover.transform().rotation(), target.rotation()), 0.0f, 1e-2f);
}

}  // namespace
