/*
 * Lets the bot play the shopkeeper level in the town and watches states that last only for part of
 * it, such as the live camera, the player's control, the speaker's name and the cutscene. Open has
 * to come first, because the lookups use the loaded scenes unchecked. Play then moves bot and
 * world one frame at a time and shows each frame to a watcher, which gathers flags for the checks
 * made after the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/bot/ZoneBot.h"
#include "game/camera/CameraManager.h"
#include "game/character/ControllerInputManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/guidance/DialogueManager.h"
#include "game/guidance/TimelineManager.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using testing_support::ShippedLevelTest;

/// The shipped gameplay scene in the town, played by the bot.
class ShopkeeperConversation : public ShippedLevelTest {
protected:
    void Open(int level) {
        OpenShippedLevel(level);
        // The environment is added behind the loading panel.
        for (int frame = 0; frame < 600 && !world().Scenes().GetSceneByName("Town"); ++frame) {
            // Finishing the reads in each turn keeps the number of frames from depending on the
            // disk. If 600 frames are not enough, the assertion below reports it.
            Step();
            world().Scenes().FinishPendingReads();
        }
        ASSERT_NE(world().Scenes().GetSceneByName("Town"), nullptr);
    }
    engine::GameObject* Find(const std::string& scene, const std::string& path) {
        return world().Scenes().GetSceneByName(scene)->FindPath(path);
    }
    engine::VirtualCamera* Shown() const {
        return game::CameraManager::Instance()->CameraBrain->ActiveVirtualCamera();
    }
    /// Runs the bot frame by frame until `done` holds, at most `seconds`; `watch` sees each
    /// frame.
    bool Play(const std::function<bool()>& done, float seconds,
              const std::function<void()>& watch = {}) {
        // A new bot for each call, so nothing it remembers carries over from an earlier run.
        game::ZoneBot bot(world());
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            // The bot acts first so that the world's frame sees its input. The watcher runs before
            // `done`, so it also sees the frame that ends the run; 60 seconds allow 3600 frames.
            bot.Step(1.0f / 60.0f);
            Step();
            world().Scenes().FinishPendingReads();
            if (watch) {
                watch();
            }
            if (done()) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(ShopkeeperConversation, TheBotReadsTheGreetingSkipsTheCutsceneAfterItAndTheLevelCompletes) {
    Open(2);
    const std::string level = "Activities/Meet The Shopkeeper";
    auto* closeUp = Find("Game Play", level + "/Close-up")->GetComponent<engine::VirtualCamera>();
    auto* input =
        game::GameManager::Instance()->Player->GetComponent<game::ControllerInputManager>();
    bool filmed = false;
    bool controlledWhileTalking = false;
    std::string name;
    bool talkedBeforeTheCutscene = false;
    bool cutscene = false;
    const bool completed =
        Play([this] { return log->Count("Meet The Shopkeeper Activity Completed") == 1; }, 60.0f,
             [&] {
                 const game::DialogueManager* dialogue = game::DialogueManager::Instance();
                 if (dialogue->IsDialoging()) {
                     // Latched, because the close-up need only be live in one talking frame. The
                     // control flag below works the other way: a single frame with control fails
                     // the test.
                     filmed = filmed || Shown() == closeUp;
                     controlledWhileTalking = controlledWhileTalking || input->CanControl;
                     // Overwritten in each talking frame, so the name checked at the end is that
                     // of the last speaker.
                     name = dialogue->nameText->text;
                     // Assigned rather than latched: a talking frame after the cutscene has begun
                     // turns it false again. The cutscene flag is updated further down, so a frame
                     // showing both still counts as talk first.
                     talkedBeforeTheCutscene = !cutscene;
                 }
                 cutscene = cutscene || game::TimelineManager::Instance()->IsTimelinePlaying;
             });
    ASSERT_TRUE(completed);
    EXPECT_TRUE(filmed) << "the close-up is live during the conversation";
    EXPECT_FALSE(controlledWhileTalking);
    EXPECT_EQ(name, "Player");
    EXPECT_TRUE(talkedBeforeTheCutscene);
    EXPECT_TRUE(cutscene) << "the conversation's end plays the shop cutscene";
    EXPECT_FALSE(closeUp->gameObject().activeSelf());
    StepSeconds(3.0f);
    EXPECT_NE(Shown(), closeUp) << "blended back to the player's camera";
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(ShopkeeperConversation, MiraWavesTalksAndSwitchesHerSignOn) {
    Open(2);
    // Walked into her talk zone, the bot presses the action button and reads her lines.
    auto* keeper = Find("Town", "Shopkeeper");
    ASSERT_NE(keeper, nullptr);
    auto* animator = keeper->GetComponent<engine::Animator>();
    // Puts the player straight into the zone, so the bot need not find its way there.
    game::GameManager::Instance()->Player->transform().SetPosition(
        Find("Town", "Shopkeeper/Talk Zone")->transform().position());
    bool waved = false;
    bool talked = false;
    // No dialogue is open at the start, so without `talked` the run would end on its first frame.
    ASSERT_TRUE(Play([&] { return talked && !game::DialogueManager::Instance()->IsDialoging(); },
                     30.0f,
                     [&] {
                         const game::DialogueManager* dialogue = game::DialogueManager::Instance();
                         if (dialogue->IsDialoging()) {
                             talked = true;
                             // Checked in every talking frame, so no other speaker may appear in
                             // this conversation.
                             EXPECT_EQ(dialogue->nameText->text, "Mira");
                             waved = waved || animator->GetCurrentStateName(0) == "Wave";
                         }
                     }));
    EXPECT_TRUE(waved);
    // The sign is two objects, and both are checked because lighting it must also hide the dark
    // one.
    EXPECT_TRUE(Find("Town", "Shop Sign/Lit")->activeSelf());
    EXPECT_FALSE(Find("Town", "Shop Sign/Unlit")->activeSelf());
    StepSeconds(1.0f);
    EXPECT_NE(animator->GetCurrentStateName(0), "Wave") << "back to her resting action";
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

}  // namespace
