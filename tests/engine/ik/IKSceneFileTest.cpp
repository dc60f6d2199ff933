/*
 * Loads a scene from JSON text and checks that the IK components receive their values by field
 * name, including the nested effectors and references to other objects. The text is parsed and
 * instantiated by a builder registered with the scene manager, which runs when the scene is
 * loaded. The components are then looked up in the live world and compared with the text. The end
 * of the test calls a setter through the type registry, the way event lists reach it.
 */
#include <gtest/gtest.h>

#include <variant>

#include "engine/core/Scene.h"
#include "engine/ik/FullBodyBipedIK.h"
#include "engine/ik/GrounderFBBIK.h"
#include "engine/ik/HandPoser.h"
#include "engine/ik/LookAtIK.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::WorldTest;

class IKSceneFile : public WorldTest {};

TEST_F(IKSceneFile, ComponentsAndEffectorsAreSetByFieldName) {
    // Several references point forward: Handle and Grip come later in the list than the components
    // that name them, and Model is a child of the object whose component names it. They can only
    // be resolved once the objects exist.
    const std::string text = R"({"objects": [
        {"name": "Character", "components": [
            {"type": "FullBodyBipedIK", "root": "Character/Model",
             "leftHandEffector": {"target": "Handle", "positionWeight": 1, "rotationWeight": 0.5},
             "rightFootEffector": {"position": [1, 2, 3], "rotation": [0, 90, 0]}},
            {"type": "GrounderFBBIK", "ik": "Character", "weight": 0.25, "maxStep": 0.3},
            {"type": "LookAtIK", "target": "Handle", "weight": 0.75, "IKPosition": [0, 1, 2],
             "bodyWeight": 0.1, "clampWeight": 0.6, "axis": [0, 0, 1]}],
         "children": [{"name": "Model"}]},
        {"name": "Handle"},
        {"name": "Hand", "components": [
            {"type": "HandPoser", "enabled": false, "poseRoot": "Grip", "weight": 0.4}]},
        {"name": "Grip"}]})";
    // The builder captures the text by reference, so the text must outlive the load. A failed
    // ASSERT inside it leaves only the builder, not the test; the null check on the character
    // below then ends the test.
    world().Scenes().RegisterScene("IK", [&](engine::Scene& scene) {
        auto parsed = engine::ParseScene(text, "ik.json");
        ASSERT_TRUE(std::holds_alternative<engine::SceneData>(parsed))
            << std::get<std::string>(parsed);
        engine::InstantiateScene(std::get<engine::SceneData>(parsed), scene);
    });
    world().Scenes().LoadScene("IK");
    Step();

    auto* character = world().FindFirst<engine::FullBodyBipedIK>();
    ASSERT_NE(character, nullptr);
    engine::Scene& scene = character->gameObject().scene();
    engine::Transform* handle = &scene.FindPath("Handle")->transform();
    EXPECT_EQ(character->root.Get(), &scene.FindPath("Character/Model")->transform());
    EXPECT_EQ(character->leftHandEffector.target.Get(), handle);
    EXPECT_EQ(character->leftHandEffector.positionWeight, 1.0f);
    EXPECT_EQ(character->leftHandEffector.rotationWeight, 0.5f);
    EXPECT_EQ(character->rightFootEffector.position, engine::Vec3(1, 2, 3));
    // Compared by the angle between the two rotations, since the conversion from degrees need not
    // give components equal to the last bit.
    EXPECT_LT(
        engine::Angle(character->rightFootEffector.rotation, engine::Euler(engine::Vec3(0, 90, 0))),
        0.01f);

    auto* grounder = character->GetComponent<engine::GrounderFBBIK>();
    ASSERT_NE(grounder, nullptr);
    // The text names only the object Character; the field ends up holding the FullBodyBipedIK
    // component found on it.
    EXPECT_EQ(grounder->ik.Get(), character);
    EXPECT_EQ(grounder->weight, 0.25f);
    EXPECT_EQ(grounder->maxStep, 0.3f);

    auto* look = character->GetComponent<engine::LookAtIK>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->target.Get(), handle);
    EXPECT_EQ(look->weight, 0.75f);
    EXPECT_EQ(look->bodyWeight, 0.1f);
    EXPECT_EQ(look->clampWeight, 0.6f);

    auto* poser = scene.FindPath("Hand")->GetComponent<engine::HandPoser>();
    ASSERT_NE(poser, nullptr);
    // A component disabled in the text is still created and filled in, so its other fields are
    // checked as usual.
    EXPECT_FALSE(poser->enabled());
    EXPECT_EQ(poser->poseRoot.Get(), &scene.FindPath("Grip")->transform());
    EXPECT_EQ(poser->weight, 0.4f);

    // The look-at weight is what the look-at handler and event lists call by name.
    const engine::TypeInfo* type = engine::TypeRegistry::Get().Of(*look);
    ASSERT_NE(type, nullptr);
    // The lookup takes an argument along with the name, so a method is found only if it can accept
    // a number. The value 0.2 differs from the 0.75 loaded from the text, so the last check proves
    // that the call reached this component.
    const engine::MethodInfo* set =
        type->FindMethod("SetLookAtWeight", engine::EventArgument(0.2f));
    ASSERT_NE(set, nullptr);
    set->invoke(*look, engine::EventArgument(0.2f));
    EXPECT_EQ(look->weight, 0.2f);
}

}  // namespace
