/*
 * Checks the transform hierarchy: how local and world placement relate through parents, what
 * reparenting keeps or changes, which parents are refused, and how siblings are ordered. Most
 * expected values are worked out by hand from one fixture, a turned and scaled parent and a
 * separate child that both start as roots. The convention behind the numbers is that a positive
 * quarter turn about Y takes forward (+Z) to right (+X) and right to back (-Z). Tests for refused
 * parents also read the fixture's log and check that the hierarchy stays as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
using testing_support::WorldTest;

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Rotations are compared by how they turn the axes, which ignores the sign of the quaternion.
void ExpectSameRotation(Quat actual, Quat expected, const std::string& what) {
    // Two axes that are not parallel pin a rotation down, so the right axis needs no check of its
    // own.
    ExpectNear(actual * engine::kForward, expected * engine::kForward, what + " (forward)");
    ExpectNear(actual * engine::kUp, expected * engine::kUp, what + " (up)");
}

// Looks the transform up by address in its scene's root list. The tests use it beside parent()
// because the list and the parent pointer are separate records that must agree after each move.
bool IsRoot(const Transform& t) {
    const auto& roots = t.gameObject().scene().Roots();
    return std::find(roots.begin(), roots.end(), &t) != roots.end();
}

// A parent at (10, 0, 0), turned 90 degrees about Y (forward becomes right) and scaled 2, and
// a root object at (1, 2, 3) turned 30 degrees about Y.
class TransformTest : public WorldTest {
protected:
    // The WorldTest base is constructed first, so world() can already be used in the initializer
    // list. Both objects are still roots while the values are set, which makes these local values
    // their world values too.
    TransformTest()
        : parent(world().CreateObject("Parent").transform()),
          child(world().CreateObject("Child").transform()) {
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalEulerAngles({0, 90, 0});
        parent.SetLocalScale(Vec3(2));
        child.SetLocalPosition({1, 2, 3});
        child.SetLocalEulerAngles({0, 30, 0});
    }
    Transform& parent;
    Transform& child;
};

TEST_F(TransformTest, ReparentingKeepingTheWorldPlacementChangesTheLocalValues) {
    child.SetParent(&parent, true);
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_EQ(parent.childCount(), 1);
    EXPECT_FALSE(IsRoot(child));
    ExpectNear(child.position(), {1, 2, 3}, "world position");
    ExpectSameRotation(child.rotation(), engine::Euler({0, 30, 0}), "world rotation");
    ExpectNear(child.lossyScale(), Vec3(1), "world scale");
    // (1,2,3) - (10,0,0) = (-9,2,3), turned back by 90 degrees about Y and halved.
    ExpectNear(child.localPosition(), {-1.5f, 1, -4.5f}, "local position");
    // The child's 30 degrees in the world less the parent's 90 gives -60. In the same way the
    // scale becomes 1 / 2 = 0.5.
    ExpectSameRotation(child.localRotation(), engine::Euler({0, -60, 0}), "local rotation");
    ExpectNear(child.localScale(), Vec3(0.5f), "local scale");
}

TEST_F(TransformTest, ReparentingKeepingTheLocalValuesMovesTheObjectWithItsParent) {
    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), {1, 2, 3}, "local position");
    ExpectNear(child.localScale(), Vec3(1), "local scale");
    // (10,0,0) + turn90((2,4,6)) with forward turned to right and right turned to back.
    ExpectNear(child.position(), {16, 4, -2}, "world position");
    // The yaws add up, 90 + 30 = 120, and the child's scale of 1 is doubled by the parent.
    ExpectSameRotation(child.rotation(), engine::Euler({0, 120, 0}), "world rotation");
    ExpectNear(child.lossyScale(), Vec3(2), "world scale");
}

TEST_F(TransformTest, MovingBackToTheRootKeepsOrDropsTheWorldPlacementAsAsked) {
    struct Case {
        bool worldPositionStays;
        Vec3 position;
        float yaw;
        Vec3 scale;
    };
    // The first row is the world placement the child has under the parent, the second its
    // untouched local values. They differ in position, yaw and scale, so mixing up the two modes
    // cannot pass.
    const std::vector<Case> cases = {
        {true, {16, 4, -2}, 120, Vec3(2)},
        {false, {1, 2, 3}, 30, Vec3(1)},
    };
    for (const Case& c : cases) {
        const std::string what =
            c.worldPositionStays ? "keeping the world placement" : "keeping the local values";
        // Relies on the child holding the fixture's local values. The first case leaves (16, 4,
        // -2), 120 degrees and scale 2 in them, which would spoil the second case without the
        // reset at the end of the loop.
        child.SetParent(&parent, false);
        child.SetParent(nullptr, c.worldPositionStays);
        EXPECT_EQ(child.parent(), nullptr) << what;
        EXPECT_EQ(parent.childCount(), 0) << what;
        EXPECT_TRUE(IsRoot(child)) << what;
        // With no parent, local and world position are the same, so both are held to one expected
        // value.
        ExpectNear(child.position(), c.position, what);
        ExpectNear(child.localPosition(), c.position, what);
        ExpectSameRotation(child.rotation(), engine::Euler({0, c.yaw, 0}), what);
        ExpectNear(child.lossyScale(), c.scale, what);
        // Put the fixture back for the next case.
        child.SetLocalPosition({1, 2, 3});
        child.SetLocalEulerAngles({0, 30, 0});
        child.SetLocalScale(Vec3(1));
    }
}

TEST_F(TransformTest, NestedChildCombinesEveryAncestor) {
    Transform& middle = world().CreateObject("Middle").transform();
    Transform& leaf = world().CreateObject("Leaf").transform();
    middle.SetParent(&parent, false);
    middle.SetLocalPosition({0, 0, 1});
    middle.SetLocalEulerAngles({0, 90, 0});
    leaf.SetParent(&middle, false);
    leaf.SetLocalPosition({1, 0, 0});

    // Middle: (10,0,0) + turn90(2 * forward) = (12,0,0), turned 180 about Y in the world.
    ExpectNear(middle.position(), {12, 0, 0}, "middle position");
    // Leaf: (12,0,0) + turn180(2 * right) = (10,0,0), facing back.
    ExpectNear(leaf.position(), {10, 0, 0}, "leaf position");
    ExpectSameRotation(leaf.rotation(), engine::Euler({0, 180, 0}), "leaf rotation");
    ExpectNear(leaf.forward(), {0, 0, -1}, "leaf forward");
    ExpectNear(leaf.lossyScale(), Vec3(2), "leaf scale");
    // The path starts below the object it is called on, so the parent's own name is not part of
    // it.
    EXPECT_EQ(parent.Find("Middle/Leaf"), &leaf);
    EXPECT_EQ(&leaf.root(), &parent);

    // A world position has to be taken back through both parents. Relative to the middle object
    // the target is (-12, 0, 0); undoing its half turn gives (12, 0, 0), and undoing the scale of
    // 2 gives a local position of (6, 0, 0).
    leaf.SetPosition({0, 0, 0});
    ExpectNear(leaf.position(), {0, 0, 0}, "world position set through two parents");
}

TEST_F(TransformTest, RefusesToPutAnObjectUnderItselfOrItsDescendant) {
    Transform& middle = world().CreateObject("Middle").transform();
    Transform& leaf = world().CreateObject("Leaf").transform();
    middle.SetParent(&parent, false);
    leaf.SetParent(&middle, false);

    // Covers the object itself, its child and its grandchild, so a check of the direct parent
    // alone would not be enough. The checks below cover both ends of every link, because a refusal
    // must leave no half-made change.
    for (Transform* target : {&parent, &middle, &leaf}) {
        const std::string what = "under " + target->gameObject().name();
        log->Clear();
        parent.SetParent(target, true);
        EXPECT_EQ(parent.parent(), nullptr) << what;
        EXPECT_TRUE(IsRoot(parent)) << what;
        EXPECT_EQ(middle.parent(), &parent) << what;
        EXPECT_EQ(leaf.parent(), &middle) << what;
        EXPECT_EQ(parent.childCount(), 1) << what;
        EXPECT_EQ(middle.childCount(), 1) << what;
        ExpectNear(parent.localPosition(), {10, 0, 0}, what);
        EXPECT_TRUE(log->Contains("Cannot put 'Parent' under '" + target->gameObject().name() + "'",
                                  engine::LogLevel::Error))
            << what;
    }
}

TEST_F(TransformTest, RefusesAParentDestroyedEarlierInTheFrame) {
    engine::GameObject& doomed = world().CreateObject("Doomed");
    engine::GameObject& orphan = world().CreateObject("Orphan");
    // The destroyed object can still be referred to until the frame ends, so SetParent has to
    // notice its state. Had the orphan been attached, it would have gone down with its parent in
    // the Step below.
    world().Destroy(doomed);
    orphan.transform().SetParent(&doomed.transform());
    EXPECT_EQ(orphan.transform().parent(), nullptr);
    EXPECT_TRUE(log->Contains("under an object that was destroyed", engine::LogLevel::Error));
    Step();
    EXPECT_TRUE(orphan.IsAlive()) << "the child lives on at the root after the parent is freed";
}

TEST_F(TransformTest, SiblingIndexMovesOneSiblingAndKeepsTheOthersInOrder) {
    struct Case {
        int index;
        std::vector<std::string> order;
    };
    // C starts at index 2, and the index given is its place in the finished order: 3 puts it after
    // D. Values out of range are clamped, so -5 acts as 0 and 9 as 3.
    const Case cases[] = {
        {0, {"C", "A", "B", "D"}}, {1, {"A", "C", "B", "D"}},  {3, {"A", "B", "D", "C"}},
        {2, {"A", "B", "C", "D"}}, {-5, {"C", "A", "B", "D"}}, {9, {"A", "B", "D", "C"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own holder, so no case starts from an order changed by the one
        // before.
        GameObject& holder = world().CreateObject("Holder " + std::to_string(c.index));
        std::vector<Transform*> children;
        for (const char* name : {"A", "B", "C", "D"}) {
            children.push_back(&world().CreateObject(name).transform());
            children.back()->SetParent(&holder.transform(), false);
        }
        children[2]->SetSiblingIndex(c.index);
        std::vector<std::string> order;
        for (const Transform* t : holder.transform().children()) {
            order.push_back(t->gameObject().name());
        }
        EXPECT_EQ(order, c.order) << "C to " << c.index;
    }
}

}  // namespace
