/*
 * Checks how a wardrobe checkpoint picks the visible outfit and when it starts its conversation.
 * Open builds a small level whose wardrobe refers to two outfits and to an object with a dialogue
 * trigger; the only dialogue line raises an event that the fixture counts. Opening the level
 * already counts as one checkpoint, and each direct call to Checking adds another. The count is
 * kept in the static Dinning_Table::k, which survives MakeWorld, so its starting value decides
 * what a test sees.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"
#include "game/guidance/DialogueManager.h"
#include "game/guidance/DialogueTrigger.h"
#include "game/props/Dinning_Table.h"
#include "game/props/Dressing.h"
#include "game/props/Player_Refrences.h"
#include "tests/game/camera/CameraRig.h"

namespace {

using camera_testing::CameraRigTest;

/// A level with the two outfits, a dressing checkpoint and the conversation it starts.
class DressingTest : public CameraRigTest {
protected:
    DressingTest() {
        // The counter and the chosen dress live for the whole run; each test starts a new run.
        game::Dinning_Table::k = 0;
        // This flag is static as well; the checkpoint test expects it to be false after the first
        // checkpoint and true after the second.
        game::Dinning_Table::check = false;
        game::Player_Refrences::dressvalue = 0;
    }
    void Open() {
        CameraRigTest::Open([this](engine::Scene& scene) {
            auto& manager = scene.CreateObject("Dialogues").AddComponent<game::DialogueManager>();
            manager.DialogueBox =
                &scene.CreateObject("Dialogue Box").AddComponent<engine::TweenAnimation>();
            manager.nameText = &scene.CreateObject("Name").AddComponent<engine::Text>();
            manager.dialogueText = &scene.CreateObject("Line").AddComponent<engine::Text>();
            engine::GameObject& talk = scene.CreateObject("Talk");
            auto& trigger = talk.AddComponent<game::DialogueTrigger>();
            trigger.dialogues.Focus =
                &scene.CreateObject("Close-up").AddComponent<engine::VirtualCamera>();
            game::Dialogue line;
            line.sentences = "What a lovely dress!";
            // The listener counts how often the line's event fires, which is how the tests tell
            // that a conversation has started.
            line.TriggerEvents.AddListener([this] { ++conversations; });
            trigger.dialogues.dialogue.push_back(std::move(line));

            dress1 = &scene.CreateObject("Dress 1");
            dress2 = &scene.CreateObject("Dress 2");
            dress2->SetActive(false);
            dressing = &scene.CreateObject("Wardrobe").AddComponent<game::Dressing>();
            dressing->Dress1 = dress1;
            dressing->Dress2 = dress2;
            dressing->DialogueTrigger = &talk;
        });
    }

    engine::GameObject* dress1 = nullptr;
    engine::GameObject* dress2 = nullptr;
    game::Dressing* dressing = nullptr;
    int conversations = 0;
};

TEST_F(DressingTest, TheChosenOutfitIsShown) {
    // Only 1 shows the first outfit. The 0 case, where nothing has been chosen, falls to the
    // second outfit just as 2 does.
    for (auto [value, first] : {std::pair{1, true}, std::pair{2, false}, std::pair{0, false}}) {
        MakeWorld();
        game::Player_Refrences::dressvalue = value;
        Open();
        EXPECT_EQ(dress1->activeSelf(), first) << value;
        EXPECT_EQ(dress2->activeSelf(), !first) << value;
    }
}

TEST_F(DressingTest, TheSecondCheckpointStartsTheConversationOnceAndEveryLaterOneAgain) {
    Open();
    EXPECT_EQ(game::Dinning_Table::k, 1);
    EXPECT_FALSE(game::Dinning_Table::check);
    EXPECT_EQ(conversations, 0) << "the first checkpoint shows nothing";
    // This raises the counter from 1 to 2, and the conversation's event fires within the call
    // itself, with no frame stepped in between.
    dressing->Checking();
    EXPECT_TRUE(game::Dinning_Table::check);
    EXPECT_EQ(conversations, 1);
    Step(5);
    EXPECT_EQ(conversations, 1) << "started once, not every frame";
    dressing->Checking();
    EXPECT_EQ(conversations, 2);

    // The level played again in the same run: its first checkpoint already talks.
    MakeWorld();
    conversations = 0;
    Open();
    // Opening made the counter 1, two calls made it 3, and opening the new world makes it 4.
    // MakeWorld does not run the fixture's constructor again, so nothing reset it.
    EXPECT_EQ(game::Dinning_Table::k, 4);
    EXPECT_EQ(conversations, 1);
}

TEST_F(DressingTest, ACheckpointWithoutADialogueTriggerIsReported) {
    // Starting at 1 makes the checkpoint reached on opening the second one, which is the first to
    // need the trigger. From 0 the lookup on "Nobody" would not be reached.
    game::Dinning_Table::k = 1;
    CameraRigTest::Open([](engine::Scene& scene) {
        auto& lone = scene.CreateObject("Lone Wardrobe").AddComponent<game::Dressing>();
        lone.Dress1 = &scene.CreateObject("A");
        lone.Dress2 = &scene.CreateObject("B");
        lone.DialogueTrigger = &scene.CreateObject("Nobody");
    });
    EXPECT_EQ(game::Dinning_Table::k, 2);
    EXPECT_TRUE(log->Contains("'Nobody' has no", engine::LogLevel::Error));
}

}  // namespace
