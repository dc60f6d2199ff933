/*
 * Drives the story panel of the shipped gameplay scene through its buttons and checks which
 * pictures, captions and buttons a reader would see. The fixture opens the story level, switches
 * the panel on and steps the world; Seen() then turns the controller's widgets into a Spread that
 * tests compare with an expected one. Later tests follow the pause between the last forward press
 * and the mission's completion, counting the completion log line to catch a missing or repeated
 * one. The closing test leaves the level to the bot, from the walk to the book to the start of the
 * next level.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bot/ZoneBot.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/core/UIManager.h"
#include "game/guidance/Story_Controller.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using game::PlayerPrefsManager;
using game::Story_Controller;
using testing_support::ShippedLevelTest;

constexpr int kStoryLevel = 3;
const char* const kCompleted = "Read The Story Activity Completed";

// The shipped gameplay scene at the story level, with its story panel opened.
class StoryPages : public ShippedLevelTest {
protected:
    // Saved progress is set before the level opens, so completing the story has to raise the
    // unlocked level from 3 to 4.
    void OpenStoryLevel() {
        world();
        PlayerPrefsManager::SetUnlockedLevel(kStoryLevel);
        OpenShippedLevel(kStoryLevel, 1);
    }
    // The step after switching the panel on lets the controller lay out its first spread before a
    // test reads it.
    Story_Controller& OpenPanel() {
        OpenStoryLevel();
        engine::GameObject* panel =
            world().Scenes().GetSceneByName("Game Play")->FindPath("HUD/Story");
        EXPECT_NE(panel, nullptr);
        panel->SetActive(true);
        Step();
        return *panel->GetComponent<Story_Controller>();
    }
    bool Panel() const { return game::UIManager::Instance()->MissionCompletePanel->activeSelf(); }

    // What the reader sees: the left picture and caption (empty when the left page is hidden),
    // the right ones, and which buttons show.
    struct Spread {
        // An empty left stands for a hidden left page, as on the first spread. The defaulted
        // comparison lets one EXPECT_EQ cover both pages and both buttons.
        std::string left;
        std::string right;
        bool back = false;
        bool forward = true;
        bool operator==(const Spread&) const = default;
    };
    // Reading a spread also checks it: a caption has to belong to the picture beside it, and the
    // left caption has to be switched off together with the left picture. That is why a Spread
    // holds pictures but no captions.
    static Spread Seen(const Story_Controller& story) {
        Spread seen;
        if (story.left_image->activeInHierarchy()) {
            seen.left = story.LeftImage->activeSprite();
            EXPECT_TRUE(story.LeftText->enabled());
            EXPECT_EQ(story.LeftText->text, CaptionOf(story, seen.left))
                << "caption beside its picture";
        } else {
            EXPECT_FALSE(story.LeftText->enabled()) << "a hidden left page has no caption";
        }
        seen.right = story.RightImage->activeSprite();
        EXPECT_EQ(story.RightText->text, CaptionOf(story, seen.right));
        seen.back = story.LeftBtn->gameObject().activeInHierarchy();
        seen.forward = story.RightBtn->gameObject().activeInHierarchy();
        return seen;
    }
    // Looks the caption up by picture rather than by the controller's page number, so a wrong page
    // index can't hide a mismatch. "Story Bicycle" at index 1 gives StoryText[1]; an unknown
    // picture gives a text meant to fail the comparison in Seen().
    static std::string CaptionOf(const Story_Controller& story, const std::string& picture) {
        for (size_t i = 0; i < story.StoryPage.size(); ++i) {
            if (story.StoryPage[i] == picture) {
                return story.StoryText[i];
            }
        }
        return "no such page";
    }
};

TEST_F(StoryPages, PagesTurnForwardAndBackThroughBothSpreads) {
    Story_Controller& story = OpenPanel();
    ASSERT_EQ(story.StoryPage.size(), 3u) << "the cases below follow the shipped three pages";
    const std::string house = "Story House", bicycle = "Story Bicycle", tree = "Story Tree";
    EXPECT_EQ(Seen(story), (Spread{"", house, false, true})) << "as the panel opens";

    struct Case {
        const char* press;
        Spread expected;
        int page;
    };
    // Page n shows picture n on the right and picture n - 1 on the left, so page 0 has no left
    // picture and page 2 pairs Bicycle with Tree. The list goes up to the last page, back past the
    // first and up again; a page number that slipped below 0 at the extra Left would put the
    // following presses out of step.
    const std::vector<Case> cases = {
        {"Right", {house, bicycle, true, true}, 1}, {"Right", {bicycle, tree, true, true}, 2},
        {"Left", {house, bicycle, true, true}, 1},  {"Left", {"", house, false, true}, 0},
        {"Left", {"", house, false, true}, 0},  // never before the first page
        {"Right", {house, bicycle, true, true}, 1}, {"Right", {bicycle, tree, true, true}, 2},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        if (std::string(c.press) == "Right") {
            ASSERT_TRUE(story.RightBtn->Click()) << "press " << i;
        } else if (story.LeftBtn->IsReachable()) {
            ASSERT_TRUE(story.LeftBtn->Click()) << "press " << i;
        } else {
            // The back button is hidden on page 0 and can't be clicked, so the turn is called
            // directly to reach the lower limit in the controller itself.
            story.Left();
        }
        Step();
        EXPECT_EQ(Seen(story), c.expected) << "after press " << i << " (" << c.press << ")";
        EXPECT_EQ(story.page, c.page) << "after press " << i;
    }
    EXPECT_EQ(log->Count(kCompleted), 0) << "reading up to the last page completes nothing yet";
}

// The third forward press turns no page: page stays at 2, both buttons lock and the pause before
// completion begins.
TEST_F(StoryPages, LastForwardPressLocksThePanelAndCompletesTheMissionOnceFourSecondsLater) {
    Story_Controller& story = OpenPanel();
    story.RightBtn->Click();
    story.RightBtn->Click();
    ASSERT_EQ(story.page, 2);
    ASSERT_TRUE(story.RightBtn->Click()) << "the press on the last page";
    const std::string left = story.LeftImage->activeSprite();
    EXPECT_EQ(story.page, 2) << "the spread stays";
    EXPECT_EQ(left, "Story Bicycle");
    EXPECT_FALSE(story.RightBtn->gameObject().activeInHierarchy()) << "the forward button goes";
    EXPECT_FALSE(story.LeftBtn->IsReachable()) << "the back button is locked";
    EXPECT_FALSE(story.LeftBtn->GetComponent<engine::Image>()->enabled());

    // A further forward turn from an event list must not start a second completion.
    story.Right();
    // Stops 0.1 s short of the end of the pause. The 0.2 s further down carry the time 0.1 s past
    // it, which pins the completion to that short window.
    StepSeconds(Story_Controller::kCompleteDelay - 0.1f);
    EXPECT_EQ(log->Count(kCompleted), 0) << "not before the pause is over";
    EXPECT_FALSE(Panel());
    StepSeconds(0.2f);
    EXPECT_EQ(log->Count(kCompleted), 1);
    EXPECT_TRUE(Panel());
    // Waits longer than another whole pause, time enough for a completion started by the extra
    // Right() to show itself.
    StepSeconds(Story_Controller::kCompleteDelay + 1.0f);
    EXPECT_EQ(log->Count(kCompleted), 1) << "the mission completes once";
    EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), kStoryLevel + 1);
}

TEST_F(StoryPages, APanelSwitchedOffDuringThePauseCompletesOnceItIsBackOn) {
    Story_Controller& story = OpenPanel();
    for (int press = 0; press < 3; ++press) {
        ASSERT_TRUE(story.RightBtn->Click()) << "press " << press;
    }
    // One second of the pause is left when the panel goes off. It then stays off for longer than a
    // whole pause, so a countdown that ran on regardless would have completed by the check below.
    StepSeconds(Story_Controller::kCompleteDelay - 1.0f);
    story.gameObject().SetActive(false);
    StepSeconds(Story_Controller::kCompleteDelay + 1.0f);
    EXPECT_EQ(log->Count(kCompleted), 0) << "switching the panel off cancels the pause";

    story.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(Seen(story), (Spread{"Story Bicycle", "Story Tree", true, false}))
        << "the panel comes back locked on the last spread";
    // Had the pause resumed with its one remaining second, the completion would already be logged
    // at the next check.
    StepSeconds(Story_Controller::kCompleteDelay - 0.1f);
    EXPECT_EQ(log->Count(kCompleted), 0) << "the pause starts again in full";
    StepSeconds(0.2f);
    EXPECT_EQ(log->Count(kCompleted), 1);
    EXPECT_TRUE(Panel());

    // Once completed, the panel going off and on again completes nothing more.
    story.gameObject().SetActive(false);
    story.gameObject().SetActive(true);
    // Asks for completion outright, so that the finished state is put to the test and not just the
    // panel coming back on.
    story.Check_Complete();
    StepSeconds(Story_Controller::kCompleteDelay + 1.0f);
    EXPECT_EQ(log->Count(kCompleted), 1);
}

TEST_F(StoryPages, AStoryWithoutTwoPagesIsNamedAndDoesNotTurn) {
    struct Case {
        std::vector<std::string> pictures;
        std::vector<std::string> captions;
    };
    // The last case has pictures enough but is still turned down, because the second one lacks a
    // caption.
    const std::vector<Case> cases = {
        {{"Story House"}, {"Alone"}},
        {{}, {}},
        {{"Story House", "Story Tree"}, {"Only one caption"}},
    };
    for (const Case& c : cases) {
        auto& story = world().CreateObject("Broken Story").AddComponent<Story_Controller>();
        story.StoryPage = c.pictures;
        story.StoryText = c.captions;
        Step();
        story.Right();
        story.Left();
        EXPECT_EQ(story.page, 0);
    }
    int named = 0;
    for (const std::string& line : log->Texts(engine::LogLevel::Error)) {
        // Adds 1 for a matching line and 0 otherwise. The broken controllers share one world and
        // one log, so the expected total of three leaves room for one error per controller, with
        // none added by the refused turns.
        named += line.starts_with("Story_Controller on \"Broken Story\" needs at least two pages");
    }
    EXPECT_EQ(named, static_cast<int>(cases.size()));
}

TEST_F(StoryPages, TheBotWalksToTheBookReadsTheStoryAndFinishesTheLevel) {
    OpenStoryLevel();
    game::ZoneBot bot(world());
    // At 1/60 s a frame the limit is 5400 frames, or 90 s of the bot's time, and the loop ends
    // early once the current level moves on. A bot that gets stuck thus fails the expectations
    // below instead of hanging the test.
    for (int frame = 0; frame < 60 * 90 && PlayerPrefsManager::CurrentLevel() == kStoryLevel;
         ++frame) {
        bot.Step(1.0f / 60.0f);
        Step();
        world().Scenes().FinishPendingReads();
    }
    EXPECT_EQ(log->Count(kCompleted), 1);
    EXPECT_EQ(PlayerPrefsManager::CurrentLevel(), kStoryLevel + 1) << "the bot pressed Next";
    EXPECT_EQ(PlayerPrefsManager::UnlockedLevel(), kStoryLevel + 1);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

}  // namespace
