/*
 * Supplies the box builder from which the fixture's floor, walls and closed room are made, each a
 * collider without a Rigidbody.
 */
#include "tests/engine/navigation/NavigationTest.h"

#include "engine/physics/BoxCollider.h"

namespace navigation_testing {

engine::GameObject& NavigationTest::Box(const std::string& name, engine::Vec3 center,
                                        engine::Vec3 size) {
    engine::GameObject& object = world().CreateObject(name);
    object.transform().SetPosition(center);
    object.AddComponent<engine::BoxCollider>().size = size;
    return object;
}

}  // namespace navigation_testing
