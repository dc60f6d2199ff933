/*
 * Loads character abilities by type name from an asset file and checks what they store and log.
 * The fixture writes the file into a temporary folder and builds a world on that folder, so the
 * asset catalogue creates the object just as it does for game content. An ability has no character
 * until Init hands it a transform, an animator and a controller.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/AssetCatalogue.h"
#include "game/character/CharacterAbility.h"
#include "game/character/CharacterController.h"
#include "game/character/Swiming.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::TempFolder;
using testing_support::WorldTest;

class Ability : public WorldTest {
protected:
    // For "Swiming" the file holds {"type": "Swiming"}. It is written before the world is made,
    // and a new world is made on each call, so a second type isn't answered from an earlier load.
    // The tests assert the result before using it.
    game::CharacterAbility* LoadAbility(const char* type) {
        content.Write("assets/Ability.json", std::string(R"({"type": ")") + type + R"("})");
        MakeWorld(content.path());
        return world().System<engine::AssetCatalogue>().Load<game::CharacterAbility>("Ability");
    }

    TempFolder content;
};

TEST_F(Ability, SwimingLoadsFromItsAssetFileAndStoresWhatInitGivesIt) {
    game::CharacterAbility* ability = LoadAbility("Swiming");
    ASSERT_NE(ability, nullptr);
    EXPECT_NE(dynamic_cast<game::Swiming*>(ability), nullptr);
    // Before Init the ability has no transform, so code that uses it has to run after Init.
    EXPECT_EQ(ability->transform(), nullptr);

    engine::GameObject& character = world().CreateObject("Character");
    auto& animator = character.AddComponent<engine::Animator>();
    character.AddComponent<engine::Rigidbody>();
    auto& controller = character.AddComponent<game::CharacterController>();
    ability->Init(&character.transform(), &animator, &controller);
    EXPECT_EQ(ability->transform(), &character.transform());
    EXPECT_EQ(ability->animator(), &animator);
    EXPECT_EQ(ability->controller(), &controller);
}

TEST_F(Ability, OnlySwimingWritesItsNameWhenItMoves) {
    for (auto [type, lines] : {std::pair{"Swiming", 1}, std::pair{"CharacterAbility", 0}}) {
        game::CharacterAbility* ability = LoadAbility(type);
        ASSERT_NE(ability, nullptr) << type;
        // Loading may write to the log as well; clearing it leaves just the lines from Move to
        // count.
        log->Clear();
        ability->Move();
        EXPECT_EQ(log->Count("Swiming"), lines) << type;
        // The total is compared too, so the plain ability must log nothing at all, not merely
        // avoid this word.
        EXPECT_EQ(log->Texts().size(), static_cast<size_t>(lines)) << type;
    }
}

}  // namespace
