/*
 * Checks the bone hierarchy that BuildHumanoidRig creates and the lookups that an Avatar makes in
 * it. The tests with a rig use it, indexed by bone, as the reference: a lookup by name or path has
 * to return the very same transform, so pointers are compared. The last test goes through the
 * ProceduralHumanoid component, which hands back no rig, and therefore judges the result by
 * parents, child count and heights.
 */
#include <gtest/gtest.h>

#include "engine/animation/HumanoidRig.h"
#include "engine/animation/ProceduralHumanoid.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Avatar;
using engine::HumanBodyBones;
using engine::Vec3;
using testing_support::WorldTest;

class AnimationRig : public WorldTest {};

TEST_F(AnimationRig, EveryBoneIsFoundThroughTheHumanoidAvatarUnderItsParentBone) {
    engine::GameObject& character = world().CreateObject("Character");
    const engine::HumanoidRig rig = engine::BuildHumanoidRig(character);
    for (int i = 0; i < engine::kHumanBoneCount; ++i) {
        const auto bone = static_cast<HumanBodyBones>(i);
        SCOPED_TRACE(std::string(engine::BoneName(bone)));
        engine::Transform* found = Avatar::Humanoid().FindBone(character.transform(), bone);
        // Stops the test here on a missing bone, because the following lines dereference the
        // pointer.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, rig[bone]);
        EXPECT_EQ(found->gameObject().name(), engine::BoneName(bone));
        const HumanBodyBones parent = engine::ParentBone(bone);
        // LastBone stands for "no parent bone": such a bone has to hang directly from the
        // character's own transform.
        EXPECT_EQ(found->parent(),
                  parent == HumanBodyBones::LastBone ? &character.transform() : rig[parent]);
    }
}

TEST_F(AnimationRig, ProportionsAreThoseOfAnAdultOfTheGivenHeightStandingOnTheRoot) {
    struct Case {
        float height;
        Vec3 rootPosition;
    };
    // The second case halves the height and moves the root, so a size that ignores the height or a
    // position that ignores the root fails.
    for (const Case& c : {Case{1.8f, Vec3(0.0f)}, Case{0.9f, Vec3(3.0f, 1.0f, -2.0f)}}) {
        SCOPED_TRACE(c.height);
        engine::GameObject& character = world().CreateObject("Character");
        character.transform().SetPosition(c.rootPosition);
        const engine::HumanoidRig rig = engine::BuildHumanoidRig(character, c.height);
        // Bone positions are in world space, so the root's place is taken off first. With the root
        // at y = 1 and a height of 0.9, hips at about 1.477 give 0.477, which is 0.53 * 0.9.
        auto at = [&](HumanBodyBones bone) { return rig[bone]->position() - c.rootPosition; };
        const float h = c.height;
        EXPECT_NEAR(at(HumanBodyBones::Hips).y, 0.53f * h, 0.01f * h);
        EXPECT_NEAR(at(HumanBodyBones::LeftUpperArm).y, 0.8f * h, 0.01f * h);
        EXPECT_GT(at(HumanBodyBones::Head).y, at(HumanBodyBones::Neck).y);
        EXPECT_LT(at(HumanBodyBones::Head).y, h);
        EXPECT_GT(at(HumanBodyBones::LeftFoot).y, 0.0f);
        EXPECT_LT(at(HumanBodyBones::LeftToes).y, 0.05f * h);
        EXPECT_GT(at(HumanBodyBones::LeftToes).z, 0.0f) << "toes point forward";
        EXPECT_LT(at(HumanBodyBones::LeftHand).x, 0.0f) << "left is -X";
        EXPECT_NEAR(at(HumanBodyBones::RightHand).x, -at(HumanBodyBones::LeftHand).x, 1e-5f);
        // Wrist to wrist plus two hands of about a tenth of the height is the arm span.
        const float wrists = at(HumanBodyBones::RightHand).x - at(HumanBodyBones::LeftHand).x;
        // With the hands' 0.21 taken off, the wrists have to be 0.76 to 0.82 of the height apart:
        // for 1.8 that is 1.368 to 1.476.
        EXPECT_NEAR(wrists + 0.21f * h, h, 0.03f * h);
    }
}

TEST_F(AnimationRig, AnAvatarMapsOnlyTheBonesItIsGiven) {
    engine::GameObject& character = world().CreateObject("Character");
    engine::GameObject& model = world().CreateObject("Model");
    model.transform().SetParent(&character.transform(), false);
    const engine::HumanoidRig rig = engine::BuildHumanoidRig(model);
    Avatar avatar("Nested");
    // Paths start below the transform given to FindBone, so they begin with "Model" and leave out
    // "Character".
    avatar.SetBonePath(HumanBodyBones::Head, "Model/Hips/Spine/Chest/Neck/Head");
    avatar.SetBonePath(HumanBodyBones::LeftHand, "Model/NoSuchBone");
    EXPECT_EQ(avatar.FindBone(character.transform(), HumanBodyBones::Head),
              rig[HumanBodyBones::Head]);
    // A path that leads to no object gives null rather than the nearest match.
    EXPECT_EQ(avatar.FindBone(character.transform(), HumanBodyBones::LeftHand), nullptr);
    // The hips exist in the hierarchy, but this avatar has no path for them, so they stay unfound.
    EXPECT_EQ(avatar.FindBone(character.transform(), HumanBodyBones::Hips), nullptr);
    EXPECT_EQ(avatar.FindBone(character.transform(), HumanBodyBones::LastBone), nullptr);
}

TEST_F(AnimationRig, TheHumanoidAvatarFindsTheBonesOfAModelNestedBelowTheRoot) {
    engine::GameObject& character = world().CreateObject("Character");
    engine::GameObject& holder = world().CreateObject("Holder");
    engine::GameObject& model = world().CreateObject("Model");
    engine::GameObject& prop = world().CreateObject("Prop");
    holder.transform().SetParent(&character.transform(), false);
    prop.transform().SetParent(&character.transform(), false);
    model.transform().SetParent(&holder.transform(), false);
    const engine::HumanoidRig rig = engine::BuildHumanoidRig(model);
    // The bone root is the object that holds the hips, two levels below the transform searched
    // from, and not the hips themselves.
    EXPECT_EQ(Avatar::Humanoid().FindBoneRoot(character.transform()), &model.transform());
    EXPECT_EQ(Avatar::Humanoid().FindBone(character.transform(), HumanBodyBones::RightToes),
              rig[HumanBodyBones::RightToes]);
    EXPECT_EQ(Avatar::Humanoid().FindBoneRoot(prop.transform()), nullptr);
}

TEST_F(AnimationRig, AProceduralHumanoidKeepsTheBonesAndObjectsItsSceneNamesAndBuildsTheRest) {
    engine::GameObject& model = world().CreateObject("Model");
    // Kept inactive until the scene's objects and the component are in place, so that the
    // component meets the finished chain when it is switched on.
    model.SetActive(false);
    engine::Transform* parent = &model.transform();
    // Each object becomes the parent of the next, which gives
    // Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot/Heel. "Heel" is the one name here that is no bone.
    for (const char* name : {"Hips", "LeftUpperLeg", "LeftLowerLeg", "LeftFoot", "Heel"}) {
        engine::GameObject& object = world().CreateObject(name);
        object.transform().SetParent(parent, false);
        parent = &object.transform();
    }
    // After the loop, parent is the heel, now 0.05 below the foot.
    parent->SetLocalPosition({0, -0.05f, 0});
    model.AddComponent<engine::ProceduralHumanoid>();
    model.SetActive(true);

    EXPECT_EQ(model.transform().childCount(), 1) << "one hips bone, the scene's";
    engine::Transform* foot =
        Avatar::Humanoid().FindBone(model.transform(), HumanBodyBones::LeftFoot);
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(parent->parent(), foot) << "the heel stays on the foot";
    EXPECT_NEAR(foot->position().y, 0.08f, 1e-4f) << "the named bone is at its rest place";
    // The heel's own offset survives when the foot is moved: 0.08 - 0.05 = 0.03.
    EXPECT_NEAR(parent->position().y, 0.03f, 1e-4f);
    // The scene named only part of the left leg, so finding every bone shows that the others were
    // built.
    for (int i = 0; i < engine::kHumanBoneCount; ++i) {
        EXPECT_NE(Avatar::Humanoid().FindBone(model.transform(), static_cast<HumanBodyBones>(i)),
                  nullptr)
            << engine::BoneName(static_cast<HumanBodyBones>(i));
    }
}

}  // namespace
