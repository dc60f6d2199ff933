/*
 * Lets the bot play a whole delivery level and checks both the way it went and the state it ends
 * in. The loop runs the bot and the world frame by frame and samples the map target, the brief,
 * the hands' distance from the parcel's grips and the start of the conversation. The checks after
 * the loop compare those samples with the expected course, then look at the handover, the reward,
 * the unlocked level and the log. The loop ends when the mission complete panel shows or the frame
 * limit is reached, so completion is asserted first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavigationOverlay.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/bot/ZoneBot.h"
#include "game/core/Mission_Brief.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/core/UIManager.h"
#include "game/guidance/DialogueManager.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::HumanBodyBones;
using engine::Vec3;
using game::PlayerPrefsManager;

const std::string kLevel = "Activities/Deliver The Parcel/";

// Level 8 of the shipped gameplay scene in the town, played by the bot: the parcel from the
// shop's counter, carried in both hands to the neighbour's gate with her dog following, and the
// conversation there.
class DeliverTheParcel : public testing_support::ShippedLevelTest {
protected:
    engine::GameObject& Find(const std::string& path) { return FindShipped(path); }
    Vec3 At(const std::string& path) { return Find(path).transform().position(); }
    bool Done() const { return game::UIManager::Instance()->MissionCompletePanel->activeSelf(); }
    // An empty string stands for no target, which lets the loop skip the frames when the map
    // points nowhere.
    static std::string MapTarget() {
        const engine::Transform* target = engine::NavigationOverlay::Instance()->target.Get();
        return target != nullptr ? target->gameObject().name() : "";
    }
    static float Flat(Vec3 a, Vec3 b) { return game::ZoneBot::GroundDistance(a, b); }
};

TEST_F(DeliverTheParcel, TheParcelIsCarriedInBothHandsToNoraWithBiscuitFollowingAndHandedOver) {
    OpenShippedLevel(8);
    // Starts from 8 so that the 9 expected at the end has to come from completing the level.
    PlayerPrefsManager::SetUnlockedLevel(8);
    engine::Animator& animator = *Find("Player").GetComponent<engine::Animator>();
    // Read before the first frame, while the parcel is still in its starting place; the carried
    // distance is measured from here.
    const Vec3 onCounter = At(kLevel + "Parcel");

    std::vector<std::string> targets;
    std::vector<std::string> briefs;
    float worstGrip = 0.0f;    // while carried: the farther hand from its grip
    float carriedFar = 0.0f;   // how far the parcel went from the counter in the hands
    float biscuitAtGate = -1;  // Biscuit's distance from the player as the conversation opens
    std::string speaker;
    game::ZoneBot bot(world());
    // At most 5400 frames, 90 seconds at the bot's step of 1/60 s.
    for (int frame = 0; frame < 60 * 90 && !Done(); ++frame) {
        bot.Step(1.0f / 60.0f);
        Step();
        world().Scenes().FinishPendingReads();
        const std::string target = MapTarget();
        // Records changes, not frames: a target that vanishes and comes back as the same one is
        // still a single entry.
        if (!target.empty() && (targets.empty() || targets.back() != target)) {
            targets.push_back(target);
        }
        const std::string brief = game::Mission_Brief::Instance()->MissionText->text;
        if (briefs.empty() || briefs.back() != brief) {
            briefs.push_back(brief);
        }
        // Carrying is inferred from the parcel being active and more than 1 unit from the counter.
        // The moment of lifting it is thus left out of the grip measurement, and so is the time
        // after the handover.
        const bool carried =
            Find(kLevel + "Parcel").activeSelf() && Flat(At(kLevel + "Parcel"), onCounter) > 1.0f;
        if (carried) {
            carriedFar = std::max(carriedFar, Flat(At(kLevel + "Parcel"), onCounter));
            worstGrip = std::max(
                {worstGrip,
                 engine::Length(animator.GetBoneTransform(HumanBodyBones::LeftHand)->position() -
                                At(kLevel + "Parcel/Left Grip")),
                 engine::Length(animator.GetBoneTransform(HumanBodyBones::RightHand)->position() -
                                At(kLevel + "Parcel/Right Grip"))});
        }
        game::DialogueManager* dialogue = game::DialogueManager::Instance();
        // The negative start value doubles as a flag, so the distance and the speaker are taken
        // once, in the first frame of the conversation.
        if (dialogue->IsDialoging() && biscuitAtGate < 0) {
            biscuitAtGate = Flat(At(kLevel + "Biscuit"), At("Player"));
            speaker = dialogue->nameText->text;
        }
    }
    ASSERT_TRUE(Done()) << "the level completes";
    EXPECT_NE(world().Scenes().GetSceneByName("Town"), nullptr) << "played in the town";

    EXPECT_EQ(targets, (std::vector<std::string>{"Counter Zone", "Gate Zone"}))
        << "the map shows the counter, then the gate";
    // The checks below index the last two briefs, which needs at least two entries. Briefs shown
    // earlier in the level are not constrained.
    ASSERT_GE(briefs.size(), 2u);
    EXPECT_NE(briefs[briefs.size() - 2].find("Pick up Nora's parcel"), std::string::npos)
        << briefs[briefs.size() - 2];
    EXPECT_NE(briefs.back().find("Carry the parcel"), std::string::npos) << briefs.back();
    // Also gives the next check its meaning: worstGrip would stay 0 and pass if the parcel had
    // never been carried.
    EXPECT_GT(carriedFar, 20.0f) << "carried all the way from the shop";
    EXPECT_LT(worstGrip, 0.08f) << "both hands stay on the parcel while it is carried";
    EXPECT_EQ(speaker, "Nora");
    // Without this lower bound, the initial -1 would satisfy the 3.5 limit even if nobody had
    // spoken.
    EXPECT_GE(biscuitAtGate, 0.0f) << "a conversation opened";
    EXPECT_LT(biscuitAtGate, 3.5f) << "Biscuit kept up with the player all the way to the gate";
    EXPECT_FALSE(Find(kLevel + "Parcel").activeSelf()) << "handed over";
    EXPECT_TRUE(Find(kLevel + "Neighbour/Parcel In Hands").activeSelf());
    EXPECT_EQ(game::UIManager::Instance()->MissionRewardTxt->text, "X400");
    EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), 9);
    EXPECT_EQ(log->Count("Deliver The Parcel Activity Completed"), 1);
    EXPECT_EQ(log->Count("Parcel delivered"), 1);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty())
        << log->Texts(engine::LogLevel::Error).front();
}

}  // namespace
