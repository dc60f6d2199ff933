/*
 * Plays the missions set in the player's home and checks what a player would see: the room, the
 * brief, the seat, the hands, the clothes and the reward. Longer missions are played by ZoneBot
 * frame by frame until the reward shows or a frame limit runs out, while the loop gathers
 * measurements that are judged afterwards. The dress tests follow a pick through two places, the
 * static dressvalue and the stored setting, which outlives a reopened level. Tests that need a
 * clean slate call MakeWorld before opening a level; the others reopen levels in the same world to
 * keep what was stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/Outfit.h"
#include "engine/cameras/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ik/FullBodyBipedIK.h"
#include "engine/render/HumanoidFigure.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/bot/ZoneBot.h"
#include "game/core/Activity.h"
#include "game/core/GameManager.h"
#include "game/core/Mission_Brief.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/core/UIManager.h"
#include "game/guidance/DialogueManager.h"
#include "game/guidance/TimelineManager.h"
#include "game/props/Manager_Refrences.h"
#include "game/props/Player_Refrences.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec3;
using testing_support::ShippedLevelTest;

constexpr int kPartyLevel = 9;
// How close a solved hand comes to its target.
constexpr float kHandTolerance = 0.05f;
// Ends in a slash, so an object's name can be appended directly: kParty + "Seat" becomes
// "Activities/Party At Home/Seat".
const std::string kParty = "Activities/Party At Home/";

// The levels played in the player's home, started from the shipped gameplay scene.
class HouseLevels : public ShippedLevelTest {
protected:
    engine::GameObject& Find(const std::string& path) { return FindShipped(path); }
    static Vec3 PlayerPosition() {
        return game::GameManager::Instance()->Player->transform().position();
    }
    /// How far `bone` of `body` is from the object at `target`.
    float Reach(engine::Animator& body, engine::HumanBodyBones bone, const std::string& target) {
        // Compares world positions, so the bone and the target may hang under quite different
        // parents.
        return engine::Length(body.GetBoneTransform(bone)->position() -
                              Find(target).transform().position());
    }
    static bool InsideTheHouse(Vec3 p) {
        // A box of 14 by 10 m round the origin, seen from above; height is not looked at, and a
        // point exactly on an edge counts as outside.
        return p.x > -7.0f && p.x < 7.0f && p.z > -5.0f && p.z < 5.0f;
    }
};

TEST_F(HouseLevels, EachOpensInTheHouseWithTheTownsVehiclesAwayAndABriefThatSaysWhatToDo) {
    for (const int level : {3, 6, 7, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // A fresh world for each level, so the scenes and log of one cannot hide or cause a
        // failure in the next.
        MakeWorld();
        OpenShippedLevel(level);
        // From the level's first frame on: nothing of the town's vehicles to bump into or ride.
        for (const char* vehicle :
             {"Bicycle Stand", "Bicycle", "Parked Car", "Player Car", "Car Zone"}) {
            EXPECT_FALSE(Find(vehicle).activeInHierarchy()) << vehicle;
        }
        Step();  // the environment read in the background takes its place
        ASSERT_NE(world().Scenes().GetSceneByName("House"), nullptr);
        EXPECT_EQ(world().Scenes().ActiveScene()->name(), "House");
        EXPECT_TRUE(InsideTheHouse(PlayerPosition()));
        StepSeconds(1.5f);  // the mission's start
        // The first picture shows a room: the camera behind the player stands inside too.
        EXPECT_TRUE(InsideTheHouse(engine::Camera::main()->transform().position()));
        const std::string brief = game::Mission_Brief::Instance()->MissionText->text;
        EXPECT_FALSE(brief.empty());
        EXPECT_EQ(brief.back(), '.') << brief;
        EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
    }
}

TEST_F(HouseLevels, TheStoryIsReadSittingOnTheSofaWithBothHandsOnTheCushions) {
    const std::string story = "Activities/Read The Story/";
    OpenShippedLevel(3);
    game::ZoneBot bot(world());
    engine::Animator* player = game::GameManager::Instance()->Player.Get();
    // The effector's weight tells when the left hand has been pulled all the way to its target,
    // which the name of the animation state alone does not show.
    auto* ik = player->GetComponent<engine::FullBodyBipedIK>();
    float seatedWhileReading = 0.0f;
    float worstHand = 0.0f;
    // At most one simulated minute; the loop ends earlier as soon as the reward is up.
    for (int frame = 0; frame < 60 * 60 && !RewardShown(); ++frame) {
        PlayBotFrame(bot);
        const bool reading = Find("HUD/Story").activeSelf();
        // Judged once the glide onto the seat and the hands' reach are done.
        if (reading && player->GetCurrentStateName(0) == "Sit" &&
            ik->leftHandEffector.positionWeight == 1.0f) {
            // Adds up the frames that meet all three conditions and is not set back when one of
            // them lapses, so it is the total time spent reading while seated.
            seatedWhileReading += 1.0f / 60.0f;
            if (seatedWhileReading > 1.5f) {
                // Keeps the largest distance of either hand over all the judged frames, so one
                // frame with a hand off the cushion is enough to fail.
                worstHand = std::max({worstHand,
                                      Reach(*player, engine::HumanBodyBones::LeftHand,
                                            story + "Sofa Hands/Left Hand"),
                                      Reach(*player, engine::HumanBodyBones::RightHand,
                                            story + "Sofa Hands/Right Hand")});
                EXPECT_LT(engine::Length(PlayerPosition() -
                                         Find(story + "Sofa Seat").transform().position()),
                          0.05f);
            }
        }
    }
    ASSERT_TRUE(RewardShown());
    EXPECT_EQ(log->Count("Read The Story Activity Completed"), 1);
    // Also vouches for the hand check below: measuring starts after 1.5 s, so more than 2 s means
    // about 30 frames were judged. With none, worstHand would still be 0 and pass.
    EXPECT_GT(seatedWhileReading, 2.0f) << "the story is read sitting down";
    EXPECT_LT(worstHand, kHandTolerance) << "both hands rest on the sofa";
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
}

TEST_F(HouseLevels, TheWardrobeInTheBedroomOffersTheGirlsDresses) {
    // The value is static and outlives a single test, so it is set back to show that the click
    // below is what makes it 1.
    game::Player_Refrences::dressvalue = 0;
    OpenShippedLevel(7, 10);
    engine::Scene& house = ShippedScene("House");
    const Vec3 zone = house.FindPath("Wardrobe/Wardrobe Zone")->transform().position();
    EXPECT_TRUE(InsideTheHouse(zone));
    // The player is set down right in the wardrobe's zone, 5 cm above its position, and the steps
    // after that let the zone offer its action button.
    game::GameManager::Instance()->Player->transform().SetPosition(zone + Vec3(0, 0.05f, 0));
    Step(5);
    ASSERT_TRUE(game::ZoneBot::PressActionButton());
    Step();
    engine::GameObject& panel = Find("HUD/Girl Dress Panel");
    ASSERT_TRUE(panel.activeSelf());
    ASSERT_TRUE(Find("HUD/Girl Dress Panel/Summer Dress").GetComponent<engine::Button>()->Click());
    // The summer dress is number 1 and the party dress number 2; 0 stands for the player's own
    // clothes.
    EXPECT_EQ(game::Player_Refrences::dressvalue, 1);
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(HouseLevels, TheOutfitPickedAtTheWardrobeIsWornAtThePartyOfALaterRunAndOnTheBicycle) {
    OpenShippedLevel(7, 10);
    // Opens the panel directly, since the way to it through the wardrobe's zone has its own test.
    game::Manager_Refrences::Instance()->GirlDress_Panel(true);
    Step();
    ASSERT_TRUE(Find("HUD/Girl Dress Panel/Party Dress").GetComponent<engine::Button>()->Click());
    // Copied by value, because the outfit it is read from belongs to a level that is opened anew
    // before the colour is compared.
    const engine::Color party =
        Find("Player/Party Outfit").GetComponent<engine::Outfit>()->topColor;
    // Looks at the figure that is actually drawn, part by part, so an outfit object that is merely
    // switched on does not count as worn.
    const auto wears = [](const engine::GameObject& body, engine::Color top) {
        const auto parts = engine::HumanoidFigure(body);
        return std::any_of(parts.begin(), parts.end(),
                           [&](const engine::FigurePart& part) { return part.color == top; });
    };

    game::Player_Refrences::dressvalue = 0;  // a new run: only the stored pick is left
    // No MakeWorld before this, since a new world would not show that the pick was kept. With the
    // static at 0, the 2 expected below has to come from the stored setting.
    OpenShippedLevel(kPartyLevel);
    EXPECT_TRUE(Find("Player/Party Outfit").activeSelf());
    EXPECT_FALSE(Find("Player/Summer Outfit").activeSelf());
    EXPECT_EQ(game::Player_Refrences::dressvalue, 2);
    EXPECT_TRUE(wears(Find("Player/Model"), party)) << "worn at the party";

    OpenShippedLevel(5);  // the ride: the rider is the player in the same dress
    game::GameManager::Instance()->Bicycle(true);
    Step();
    EXPECT_TRUE(wears(Find("Bicycle/Rider"), party));
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
}

TEST_F(HouseLevels, AStoredPickThatIsNoDressButtonsLeavesThePlayerInOwnClothes) {
    struct Case {
        int stored;
        bool summer, party, warned;
    };
    // 1 is a real dress and 0 means none picked, so neither warns. 7 lies above the dress numbers
    // and -2 below them; both must leave the two outfits off and log a warning.
    for (const Case& c : {Case{1, true, false, false}, Case{0, false, false, false},
                          Case{7, false, false, true}, Case{-2, false, false, true}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        MakeWorld();
        // Stored before the level opens, because the outfit is checked straight after opening with
        // no further steps.
        world().Settings().SetInt(game::Player_Refrences::kDressKey, c.stored);
        OpenShippedLevel(kPartyLevel);
        EXPECT_EQ(Find("Player/Summer Outfit").activeSelf(), c.summer);
        EXPECT_EQ(Find("Player/Party Outfit").activeSelf(), c.party);
        EXPECT_EQ(log->Contains("is no dress button's", engine::LogLevel::Warning), c.warned);
        // Drops the warning that was expected here, so the next case is judged on its own
        // messages.
        log->Clear();
    }
}

TEST_F(HouseLevels, AtThePartyTheFriendsWalkInTalkAndSitDownAtTheTableWithThePlayer) {
    OpenShippedLevel(kPartyLevel);
    engine::Transform& noor = Find(kParty + "Noor").transform();
    engine::Transform& teo = Find(kParty + "Teo").transform();
    // The house ends at z = 5, so anything beyond 12 is clearly outdoors and the friends have a
    // real walk ahead of them.
    EXPECT_GT(noor.position().z, 12.0f) << "the friends start out in the street";
    EXPECT_GT(teo.position().z, 12.0f);

    game::ZoneBot bot(world());
    std::set<std::string> speakers;
    bool friendsInsideBeforeTheTable = false;
    bool cutscene = false;
    engine::Animator* player = game::GameManager::Instance()->Player.Get();
    float seated = 0.0f;
    int handChecks = 0;
    float worstHand = 0.0f;
    for (int frame = 0; frame < 60 * 120 && !RewardShown(); ++frame) {
        PlayBotFrame(bot);
        const game::DialogueManager* talk = game::DialogueManager::Instance();
        // The name label is tested before it is read, as it may not be set. A set keeps each
        // speaker once however many frames the lines stay up.
        if (talk->IsDialoging() && talk->nameText) {
            speakers.insert(talk->nameText->text);
        }
        // Needs the mark at the table and both friends indoors in the same frame; friends who only
        // turn up once the mark has gone do not satisfy it.
        if (Find(kParty + "Table Mark").activeSelf() && InsideTheHouse(noor.position()) &&
            InsideTheHouse(teo.position())) {
            friendsInsideBeforeTheTable = true;
        }
        // Once true it stays true, so no hand is measured during the cutscene or after it, when
        // the pose is no longer the one under test.
        cutscene = cutscene || game::TimelineManager::Instance()->IsTimelinePlaying;
        // Unlike the reading time in the story test, this falls back to 0 on any frame out of the
        // "Sit" state, so it measures one unbroken stretch of sitting.
        seated = player->GetCurrentStateName(0) == "Sit" ? seated + 1.0f / 60.0f : 0.0f;
        // Seated, hands reached out, before the closing cutscene takes over the camera.
        if (!cutscene && seated > 1.2f) {
            ++handChecks;
            worstHand = std::max(
                {worstHand,
                 Reach(*player, engine::HumanBodyBones::LeftHand, kParty + "Table Hands/Left Hand"),
                 Reach(*player, engine::HumanBodyBones::RightHand,
                       kParty + "Table Hands/Right Hand")});
        }
    }
    ASSERT_TRUE(RewardShown());
    EXPECT_EQ(log->Count("Party At Home Activity Completed"), 1);
    EXPECT_EQ(game::UIManager::Instance()->MissionRewardTxt->text, "X500");
    EXPECT_TRUE(speakers.count("Noor") == 1 && speakers.count("Teo") == 1)
        << "both friends say hello at the door";
    EXPECT_TRUE(friendsInsideBeforeTheTable) << "they came in through the front door";
    EXPECT_TRUE(cutscene) << "the closing cutscene played";
    // worstHand starts at 0 and would pass if nothing had been measured, so a minimum number of
    // checks has to back it up.
    EXPECT_GT(handChecks, 10) << "the player sat at the table before the cutscene";
    EXPECT_LT(worstHand, kHandTolerance) << "both hands on the table";

    StepSeconds(1.0f);  // behind the reward panel, back in the seat the cutscene took over
    EXPECT_EQ(player->GetCurrentStateName(0), "Sit");
    EXPECT_LT(engine::Length(PlayerPosition() - Find(kParty + "Seat").transform().position()),
              0.05f);
    for (const char* name : {"Noor", "Teo"}) {
        engine::GameObject& friendObject = Find(kParty + name);
        // The seat's path is built from the friend's name, so "Noor" is compared with
        // "Activities/Party At Home/Noor Seat".
        EXPECT_LT(engine::Length(friendObject.transform().position() -
                                 Find(kParty + name + " Seat").transform().position()),
                  0.1f)
            << name << " sits at the table";
        EXPECT_EQ(friendObject.GetComponent<engine::Animator>()->GetCurrentStateName(0), "Sit")
            << name;
    }
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
}

TEST_F(HouseLevels, NextOnTheLastRewardGoesOnToAnEarlierLevelInGamePlay) {
    // The party is the last level: "Next" starts one of levels 1 to 7 again, as after every
    // finished game, and level 9 stays the highest open one.
    OpenShippedLevel(kPartyLevel, 2);
    // Marks the last level as open first, so the check further down can tell that going back to an
    // earlier level does not lower it.
    game::PlayerPrefsManager::SetUnlockedLevel(kPartyLevel);
    StepSeconds(1.5f);
    // Completes the mission directly, as only what follows the reward matters here and playing the
    // party through would add up to two minutes of frames.
    Find("Activities/Party At Home").GetComponent<game::Activity>()->ActivityComplete();
    ASSERT_TRUE(RewardShown());
    game::ZoneBot bot(world());
    // The bot has 120 frames to get past the reward panel; a change of the current level is the
    // sign that "Next" was taken.
    for (int frame = 0; frame < 120 && game::PlayerPrefsManager::CurrentLevel() == kPartyLevel;
         ++frame) {
        bot.Step(1.0f / 60.0f);
        Step();
    }
    const int next = game::PlayerPrefsManager::CurrentLevel();
    EXPECT_GE(next, 1);
    EXPECT_LE(next, 7);
    EXPECT_EQ(game::PlayerPrefsManager::UnlockedLevel(), kPartyLevel);
    for (int frame = 0; frame < 600 && world().Scenes().GetSceneByName("House") != nullptr;
         ++frame) {
        Step();
        // Scenes are read in the background, so finishing the reads after each frame keeps the
        // wait bound to the number of frames and not to the speed of the disk.
        world().Scenes().FinishPendingReads();
    }
    EXPECT_NE(world().Scenes().GetSceneByName("Game Play"), nullptr) << "the next level loads";
}

}  // namespace
