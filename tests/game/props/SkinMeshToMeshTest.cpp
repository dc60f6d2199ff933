/*
 * Checks that SkinMeshToMesh::Convert freezes what a renderer shows into a separate object with a
 * fixed mesh. The fixture puts the model and the component on different objects in different
 * places, so the copy's placement can be told from the model's. Convert removes the component, so
 * each test calls it once and then inspects the copy or the draw items that own a mesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/animation/HumanoidRig.h"
#include "engine/animation/ProceduralHumanoid.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/SceneManager.h"
#include "game/props/SkinMeshToMesh.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::Vec3;
using testing_support::WorldTest;

class SkinMeshToMeshTest : public WorldTest {
protected:
    SkinMeshToMeshTest() {
        model = &world().CreateObject("Dancer");
        model->transform().SetPosition({2, 0, 1});
        model->AddComponent<engine::ProceduralHumanoid>();
        look = &model->AddComponent<engine::MeshRenderer>();
        look->material.color = {0.8f, 0.2f, 0.4f, 1.0f};
        look->castShadows = false;
        engine::GameObject& spot = world().CreateObject("Statue Spot");
        spot.transform().SetPosition({5, 0, -2});
        spot.transform().SetEulerAngles({0, 90, 0});
        // The turn and the scale differ from the model's, because the copy must take the spot's
        // position and rotation but not its scale of 3.
        spot.transform().SetLocalScale(Vec3(3.0f));
        freeze = &spot.AddComponent<game::SkinMeshToMesh>();
        freeze->skinmesh = look;
        // One frame for the added components to start in. Bone dereferences what it finds, so the
        // skeleton must exist before a test asks for a bone.
        Step();
    }
    engine::Transform& Bone(engine::HumanBodyBones bone) {
        return *engine::Avatar::Humanoid().FindBone(model->transform(), bone);
    }
    /// The drawn meshes of this frame that come from a mesh filter.
    std::vector<engine::DrawItem> BakedItems() {
        std::vector<engine::DrawItem> baked;
        // The copy is static scenery; unmerged, its own item shows the mesh it draws.
        auto& scene = world().System<engine::RenderScene>();
        scene.SetMergeStaticScenery(false);
        for (const engine::DrawItem& item : scene.Collect().items) {
            if (item.ownedMesh != nullptr) {
                baked.push_back(item);
            }
        }
        return baked;
    }

    engine::GameObject* model = nullptr;
    engine::MeshRenderer* look = nullptr;
    game::SkinMeshToMesh* freeze = nullptr;
};

TEST_F(SkinMeshToMeshTest, TheFrozenCopyKeepsThePoseWhileTheModelMovesOn) {
    // Posed before Convert, and the hand's place noted, so the copy can be compared with a pose
    // that is not the resting one.
    Bone(engine::HumanBodyBones::LeftUpperArm).SetLocalRotation(engine::Euler({0, 0, 70}));
    const Vec3 handThen = Bone(engine::HumanBodyBones::LeftHand).position();
    // A Ref turns empty when its component is destroyed; the plain pointer `freeze` does not, and
    // must not be used after Convert.
    const engine::Ref<game::SkinMeshToMesh> component(freeze);
    freeze->Convert();
    EXPECT_FALSE(component) << "the component removes itself at once";
    EXPECT_TRUE(model->GetComponent<engine::MeshRenderer>() != nullptr) << "the model stays";

    engine::GameObject* copy =
        world().Scenes().ScenesWithKeptObjects().front()->FindRoot("SkinMeshToMesh");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_TRUE(testing_support::Near(copy->transform().position(), Vec3(5, 0, -2)));
    EXPECT_TRUE(testing_support::Near(copy->transform().eulerAngles(), Vec3(0, 90, 0)));
    EXPECT_EQ(copy->transform().localScale(), Vec3(1.0f)) << "the scale is not copied";
    const std::shared_ptr<const engine::Mesh> baked =
        copy->GetComponent<engine::MeshFilter>()->sharedMesh;
    ASSERT_NE(baked, nullptr);
    ASSERT_GT(baked->vertexCount(), 0);
    const auto* renderer = copy->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer->material.color, look->material.color);
    EXPECT_FALSE(renderer->castShadows);

    // The baked hand lies where the hand was: some vertex of the copy, in the world, is within
    // the hand ball's radius of it.
    auto nearest = [&](Vec3 point) {
        float best = 1e9f;
        // The vertices are stored relative to the copy. Although it stands at (5, 0, -2) and the
        // model at (2, 0, 1), this matrix brings them back to where the model was drawn.
        const engine::Mat4 toWorld = copy->transform().localToWorldMatrix();
        for (const Vec3& p : baked->positions) {
            best =
                std::min(best, engine::Distance(engine::Vec3(toWorld * engine::Vec4(p, 1)), point));
        }
        return best;
    };
    EXPECT_LT(nearest(handThen), 0.1f);

    const std::vector<Vec3> before = baked->positions;
    // Swings the arm from 70 to -70 degrees and moves the model from x = 2 to x = -4, far enough
    // that a copy still tied to it would fail both checks below.
    Bone(engine::HumanBodyBones::LeftUpperArm).SetLocalRotation(engine::Euler({0, 0, -70}));
    model->transform().SetPosition({-4, 0, 0});
    Step(10);
    EXPECT_EQ(baked->positions, before);
    EXPECT_GT(nearest(Bone(engine::HumanBodyBones::LeftHand).position()), 0.5f)
        << "the copy does not follow the model";

    const std::vector<engine::DrawItem> drawn = BakedItems();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].mesh, baked.get());
}

// A renderer without a skeleton takes the same path. The size must come out as 2, 1, 1 units,
// turned but not multiplied by the spot's scale of 3.
TEST_F(SkinMeshToMeshTest, ThePlainMeshOfAnotherRendererIsFrozenToo) {
    engine::GameObject& crate = world().CreateObject("Crate");
    auto& box = crate.AddComponent<engine::MeshRenderer>();
    box.size = {2, 1, 1};
    freeze->skinmesh = &box;
    freeze->Convert();
    const std::vector<engine::DrawItem> drawn = BakedItems();
    ASSERT_EQ(drawn.size(), 1u);
    const engine::MeshBounds bounds = drawn[0].mesh->ComputeBounds();
    // Turned a quarter about Y, the box's 2 units along X lie along Z of the copy.
    EXPECT_TRUE(testing_support::Near(bounds.Size(), Vec3(1, 1, 2)));
}

}  // namespace
