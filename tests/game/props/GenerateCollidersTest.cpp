/*
 * Tests a one-shot setup component that gives colliders to the drawn meshes below it, or strips
 * the colliders away. The fixture builds a small house whose parts differ in the ways that matter:
 * a bare mesh, a mesh that already has a collider, and a mesh on an inactive object nested one
 * level deeper. Both operations work at once on the whole hierarchy and then destroy the
 * component, so the setup pointer must not be used after either call.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/GenerateColliders.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec3;
using testing_support::WorldTest;

/// A house: a floor and a hidden table that draw meshes, a wall with a box collider of its own
/// and an empty group.
class GenerateCollidersTest : public WorldTest {
protected:
    GenerateCollidersTest() {
        house = &world().CreateObject("House");
        setup = &house->AddComponent<game::GenerateColliders>();
        floor = &Child("Floor", *house);
        auto& floorMesh = floor->AddComponent<engine::MeshRenderer>();
        floorMesh.size = {10, 0.2f, 10};
        // A height of 0.2 centred at -0.1 puts the slab between y = -0.2 and y = 0, and a width of
        // 10 spans x from -5 to 5. The raycasts below rely on these edges.
        floorMesh.center = {0, -0.1f, 0};
        wall = &Child("Wall", *house);
        wall->AddComponent<engine::MeshRenderer>();
        wall->AddComponent<engine::BoxCollider>();
        engine::GameObject& group = Child("Furniture", *house);
        table = &Child("Table", group);
        table->transform().SetLocalPosition({3, 0, 3});
        table->AddComponent<engine::MeshRenderer>().mesh = "Cylinder";
        // The table is inactive and sits under a group, so it is reached only by a search that
        // goes below direct children and includes hidden objects.
        table->SetActive(false);
        Step();
    }
    engine::GameObject& Child(const std::string& name, engine::GameObject& parent) {
        engine::GameObject& object = world().CreateObject(name);
        object.transform().SetParent(&parent.transform(), false);
        return object;
    }
    int Colliders(const engine::GameObject& object) const {
        return static_cast<int>(object.GetComponents<engine::Collider>().size());
    }

    engine::GameObject* house = nullptr;
    game::GenerateColliders* setup = nullptr;
    engine::GameObject* floor = nullptr;
    engine::GameObject* wall = nullptr;
    engine::GameObject* table = nullptr;
};

TEST_F(GenerateCollidersTest, DrawnMeshesWithoutAColliderGetOneShapedLikeTheMeshAndTheStepGoes) {
    // The reference turns false once the component is destroyed, whereas the raw setup pointer
    // would simply dangle.
    const engine::Ref<game::GenerateColliders> component(setup);
    setup->GanerateColliders();
    EXPECT_FALSE(component) << "the component removes itself";
    EXPECT_EQ(Colliders(*floor), 1);
    EXPECT_EQ(Colliders(*wall), 1) << "an object with a collider keeps just its own";
    EXPECT_NE(wall->GetComponent<engine::BoxCollider>(), nullptr);
    ASSERT_NE(table->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(log->Count("Add MeshCollider To Object Named Floor"), 1);
    EXPECT_EQ(log->Count("Add MeshCollider To Object Named Table"), 1);
    EXPECT_EQ(log->Count("Add MeshCollider To Object Named Wall"), 0);

    // The floor's collider is the drawn slab: its top at y = 0, ten units wide.
    Step();
    engine::RaycastHit hit;
    // A ray straight down at x = 4.9 is inside the half width of 5 and hits the top; the one at
    // 5.1 below passes just outside and must miss.
    ASSERT_TRUE(engine::Physics::Raycast({4.9f, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
    EXPECT_EQ(&hit.collider->gameObject(), floor);
    EXPECT_FALSE(engine::Physics::Raycast({5.1f, 5, 0}, {0, -1, 0}, hit, 10.0f));
}

TEST_F(GenerateCollidersTest, RemoveCollidersTakesEveryColliderBelowAwayAndTheStepGoes) {
    // The floor now has two colliders of different kinds, so removing just the first one found, or
    // just one kind, would fail. The wall still has the box from the fixture.
    floor->AddComponent<engine::BoxCollider>();
    floor->AddComponent<engine::MeshCollider>();
    table->AddComponent<engine::BoxCollider>();
    const engine::Ref<game::GenerateColliders> component(setup);
    setup->RemoveColliders();
    EXPECT_FALSE(component);
    for (const engine::GameObject* object : {floor, wall, table}) {
        EXPECT_EQ(Colliders(*object), 0) << object->name();
        EXPECT_NE(object->GetComponent<engine::MeshRenderer>(), nullptr) << object->name();
    }
    // Runs one more frame after the removal, so trouble left behind by the destroyed components
    // would show up here.
    Step();
}

}  // namespace
