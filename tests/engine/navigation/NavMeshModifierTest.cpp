/*
 * Checks which drawn meshes without colliders become walkable ground, depending on the
 * NavMeshModifier on the object itself or on a parent. The test lays out slabs along X, one for
 * each situation, builds the mesh once and then samples the middle of each slab.
 */
#include <gtest/gtest.h>

#include "engine/navigation/NavMeshModifier.h"
#include "engine/render/MeshRenderer.h"
#include "tests/engine/navigation/NavigationTest.h"

namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using engine::Vec3;

class NavMeshModifierTest : public navigation_testing::NavigationTest {
protected:
    /// A drawn 4 by 4 m slab, without a collider, whose top is at y = 0 around `x`.
    engine::GameObject& DrawnSlab(const std::string& name, float x,
                                  engine::GameObject* parent = nullptr) {
        engine::GameObject& slab = world().CreateObject(name);
        if (parent != nullptr) {
            slab.transform().SetParent(&parent->transform(), false);
        }
        // The position is set after the parent, so parenting cannot move the slab away from `x`.
        slab.transform().SetPosition(Vec3(x, -0.5f, 0));
        slab.AddComponent<engine::MeshRenderer>().size = Vec3(4, 1, 4);
        return slab;
    }
    bool WalkableAt(float x) {
        NavMeshHit hit;
        // The slabs are 4 m wide and 10 m apart, so a search radius of 0.5 m cannot reach a
        // neighbour and report its ground.
        return NavMesh::SamplePosition(Vec3(x, 0, 0), hit, 0.5f, NavMesh::AllAreas);
    }
};

TEST_F(NavMeshModifierTest, MeshesCountOnlyBelowAModifierThatIsNotIgnored) {
    DrawnSlab("Plain", 0.0f);
    DrawnSlab("Marked", 10.0f).AddComponent<engine::NavMeshModifier>();

    engine::GameObject& group = world().CreateObject("Group");
    group.AddComponent<engine::NavMeshModifier>();
    DrawnSlab("Child", 20.0f, &group);
    DrawnSlab("Ignored Child", 30.0f, &group)
        .AddComponent<engine::NavMeshModifier>()
        .ignoreFromBuild = true;

    engine::GameObject& own = world().CreateObject("Own Only");
    // This modifier covers only its own object, which has no mesh, so the child below it counts as
    // unmarked.
    own.AddComponent<engine::NavMeshModifier>().applyToChildren = false;
    DrawnSlab("Unmarked Child", 40.0f, &own);
    BuildNow();

    EXPECT_FALSE(WalkableAt(0.0f));
    EXPECT_TRUE(WalkableAt(10.0f));
    EXPECT_TRUE(WalkableAt(20.0f));
    EXPECT_FALSE(WalkableAt(30.0f));  // the nearest modifier wins
    EXPECT_FALSE(WalkableAt(40.0f));
}

}  // namespace
