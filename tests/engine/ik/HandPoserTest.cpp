/*
 * Checks that a hand poser blends the finger joints under its transform towards the matching
 * joints of a source pose. The fixture builds two small hierarchies, and each test sets the source
 * and weight, steps the world and compares local rotations. Joints are matched by name first and
 * by order among siblings when names differ, and the blend must start from the animated pose and
 * not from the poser's last output.
 */
#include "engine/ik/HandPoser.h"

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

namespace {

using engine::HandPoser;
using engine::Quat;
using engine::Transform;
using engine::Vec3;

/// A hand with an index finger of two joints, a thumb and a held prop, and a grip pose whose
/// fingers are listed in another order.
class IKHandPoser : public testing_support::WorldTest {
protected:
    // Member initializers have run by now, so the poser was added to a hand without children and
    // has to pick up the joints parented here. The order of the Under() calls is the sibling
    // order: the grip lists its thumb first, so matching by order would swap the fingers.
    IKHandPoser() {
        Under(hand, index);
        Under(index, index2);
        Under(hand, thumb);
        Under(hand, prop);
        Under(grip, gripThumb);
        Under(grip, gripIndex);
        Under(gripIndex, gripIndex2);
        // The one joint whose animated rotation is not identity, which tells a blend from the
        // animated pose apart from a blend that starts at identity.
        index.SetLocalRotation(kAnimated);
        gripIndex.SetLocalRotation(engine::Euler(Vec3(0.0f, 0.0f, 80.0f)));
        gripIndex2.SetLocalRotation(engine::Euler(Vec3(0.0f, 0.0f, 60.0f)));
        gripThumb.SetLocalRotation(engine::Euler(Vec3(0.0f, 40.0f, 0.0f)));
    }

    Transform& Make(const char* name) { return world().CreateObject(name).transform(); }
    static void Under(Transform& parent, Transform& child) { child.SetParent(&parent, false); }

    const Quat kAnimated = engine::Euler(Vec3(0.0f, 0.0f, 10.0f));
    // The order of declaration matters: kAnimated comes before the constructor body that uses it,
    // and hand before the poser that is added to its object.
    Transform& hand = Make("Hand");
    Transform& index = Make("Index");
    Transform& index2 = Make("Index2");
    Transform& thumb = Make("Thumb");
    Transform& prop = Make("Cup");
    Transform& grip = Make("Grip");
    Transform& gripThumb = Make("Thumb");
    Transform& gripIndex = Make("Index");
    Transform& gripIndex2 = Make("Index2");
    HandPoser& poser = hand.gameObject().AddComponent<HandPoser>();
};

TEST_F(IKHandPoser, CopiesTheSourcePoseOnlyWhileEnabledAndGivenASource) {
    struct Case {
        const char* name;
        bool enabled;
        bool source;
        float weight;
        float expectedShare;  // of the way from the animated pose to the source's
    };
    // All rows run on the same joints, so the disabled row after the half weight row also proves
    // that the earlier pose is taken back.
    const Case cases[] = {
        {"posing", true, true, 1.0f, 1.0f},      {"half weight", true, true, 0.5f, 0.5f},
        {"disabled", false, true, 1.0f, 0.0f},   {"no pose source", true, false, 1.0f, 0.0f},
        {"weight zero", true, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        poser.SetEnabled(c.enabled);
        poser.poseRoot = c.source ? &grip : nullptr;
        poser.weight = c.weight;
        // Two frames, because a blend fed with its own output would pass after one: half weight
        // would then reach 0.75 of the way in the second.
        Step(2);
        // At half weight the index goes from 10 towards 80 degrees and must stand at 45, while its
        // second joint goes from 0 towards 60 and must stand at 30. The cup has no partner in the
        // grip and stays as it is.
        const std::pair<Transform*, Quat> expected[] = {
            {&index, engine::Slerp(kAnimated, gripIndex.localRotation(), c.expectedShare)},
            {&index2,
             engine::Slerp(engine::kQuatIdentity, gripIndex2.localRotation(), c.expectedShare)},
            {&thumb,
             engine::Slerp(engine::kQuatIdentity, gripThumb.localRotation(), c.expectedShare)},
            {&prop, engine::kQuatIdentity},
        };
        for (const auto& [joint, rotation] : expected) {
            EXPECT_LT(engine::Angle(joint->localRotation(), rotation), 0.01f)
                << joint->gameObject().name();
        }
    }
}

TEST_F(IKHandPoser, MatchesJointsByOrderWhenNamesDifferAndFollowsANewAnimatedPose) {
    Transform& fist = Make("Fist");
    Transform& a = Make("A");
    Transform& b = Make("B");
    // Sibling order decides here: A pairs with the index and B with the thumb, while the cup,
    // third under the hand, has no partner.
    Under(fist, a);
    Under(fist, b);
    a.SetLocalRotation(engine::Euler(Vec3(0.0f, 0.0f, 90.0f)));
    b.SetLocalRotation(engine::Euler(Vec3(0.0f, 30.0f, 0.0f)));
    poser.poseRoot = &fist;
    Step();
    EXPECT_LT(engine::Angle(index.localRotation(), a.localRotation()), 0.01f);
    EXPECT_LT(engine::Angle(thumb.localRotation(), b.localRotation()), 0.01f);
    EXPECT_EQ(index2.localRotation(), engine::kQuatIdentity) << "A has no child to match";

    // The animation poses the thumb anew; at half weight the poser blends from that pose.
    const Quat reposed = engine::Euler(Vec3(0.0f, -30.0f, 0.0f));
    thumb.SetLocalRotation(reposed);
    poser.weight = 0.5f;
    Step();
    // Halfway between -30 and 30 degrees about the vertical is no turn at all. A poser that kept
    // the old animated thumb, at identity, would give 15.
    EXPECT_LT(engine::Angle(thumb.localRotation(), engine::Slerp(reposed, b.localRotation(), 0.5f)),
              0.01f);

    poser.poseRoot = nullptr;
    Step();
    // Without a source the thumb returns to the newly animated rotation, not to the one it had
    // when posing began.
    EXPECT_LT(engine::Angle(thumb.localRotation(), reposed), 0.01f);
    EXPECT_LT(engine::Angle(index.localRotation(), kAnimated), 0.01f);
}

}  // namespace
