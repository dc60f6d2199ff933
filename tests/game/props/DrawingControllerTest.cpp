/*
 * Colours the pictures of the shipped drawing panel, mostly by calling the filler methods and once
 * by dragging a pointer, and follows the progress text, the change of picture, the sounds and the
 * mission's completion. Tests begin with OpenPanel, which loads the level and opens the panel. One
 * filler call is one stroke, worth a hundredth of its own picture. Mango leads to apple and apple
 * to banana, and a full banana completes the mission after a wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/PaintSurface.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/core/UIManager.h"
#include "game/props/DrawingController.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using game::DrawingController;
using testing_support::ShippedLevelTest;

constexpr int kLevel = 2;

// The shipped gameplay scene with its colouring panel opened.
class Colouring : public ShippedLevelTest {
protected:
    DrawingController& OpenPanel() {
        world();
        game::PlayerPrefsManager::SetUnlockedLevel(kLevel);
        OpenShippedLevel(kLevel, 1);
        panel = world().Scenes().GetSceneByName("Game Play")->FindPath("HUD/Drawing");
        EXPECT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeSelf()) << "closed until a level opens it";
        panel->SetActive(true);
        // Gives the freshly activated panel a frame before a test reads its texts and pictures.
        Step();
        return *panel->GetComponent<DrawingController>();
    }
    bool Completed() const {
        return game::UIManager::Instance()->MissionCompletePanel->activeSelf();
    }
    // Counts log lines because the complete panel stays on after the first completion and could
    // not reveal a second one.
    int Completions() const {
        int n = 0;
        for (const std::string& line : log->Texts()) {
            n += line.ends_with(" Activity Completed") ? 1 : 0;
        }
        return n;
    }
    // Which picture shows: its painting, its preview and its swatch.
    static std::string Current(const DrawingController& c) {
        // A picture is named only when its painting and its preview are both on, so a half-made
        // switch leaves its word out, and two pictures at once give both words. The trailing space
        // is part of the strings the tests compare with.
        std::string shown;
        if (c.mango_demo->activeSelf() && c.mango_demo1->activeSelf())
            shown += "mango ";
        if (c.apple_demo->activeSelf() && c.apple_demo1->activeSelf())
            shown += "apple ";
        if (c.bana_demo->activeSelf() && c.bana_demo1->activeSelf())
            shown += "banana ";
        if (c.yellow_color->activeSelf())
            shown += "yellow ";
        if (c.red_color->activeSelf())
            shown += "red ";
        return shown;
    }
    // Lets the sound device take this much of the mix, as if that time had been heard.
    void MixSeconds(float seconds) {
        // Two floats per frame for stereo, while Mix takes the number of frames, hence the
        // division by 2. The cast comes before the doubling, so the size stays even.
        std::vector<float> out(
            static_cast<size_t>(seconds * static_cast<float>(engine::AudioClip::kSampleRate)) * 2);
        world().System<engine::AudioSystem>().Mix(out.data(), static_cast<int>(out.size() / 2));
    }
    engine::GameObject* panel = nullptr;
};

TEST_F(Colouring, EachStrokeAddsOnePercentAndThePicturesFollowInTurn) {
    DrawingController& c = OpenPanel();
    EXPECT_EQ(Current(c), "mango yellow ");
    EXPECT_EQ(c.txt->text, "Drawing Panel");

    struct Picture {
        void (DrawingController::*filler)();
        engine::Image* fill;
        const char* next;
        const char* title;
    };
    // The banana is not listed because no picture follows it; filling it completes the mission
    // instead, which the next test covers.
    const std::vector<Picture> pictures = {
        {&DrawingController::mango_filler, c.fillmango.Get(), "apple red ", "Apple"},
        {&DrawingController::apple_filler, c.fillapple.Get(), "banana yellow ", "Banana"},
    };
    for (const Picture& p : pictures) {
        for (int i = 1; i <= 99; ++i) {
            (c.*p.filler)();
        }
        EXPECT_EQ(c.p_text->text, "099");
        EXPECT_NEAR(p.fill->fillAmount(), 0.99f, 1e-4f);
        (c.*p.filler)();
        EXPECT_EQ(c.p_text->text, "100") << "the 100th stroke reads full";
        // Longer than the 1 s hand-over, so an unchanged picture proves that the 100th stroke did
        // not begin one.
        StepSeconds(1.5f);
        EXPECT_NE(Current(c), p.next) << "but a hundred hundredths fall just short of 1";
        (c.*p.filler)();
        StepSeconds(0.9f);
        EXPECT_NE(Current(c), p.next) << "the next picture comes 1 s after the 101st stroke";
        (c.*p.filler)();  // a stroke during the wait hands over once more, to the same picture
        // Now 1.1 s after the 101st stroke, just past its hand-over.
        StepSeconds(0.2f);
        EXPECT_EQ(Current(c), p.next);
        EXPECT_EQ(c.txt->text, p.title);
        EXPECT_EQ(c.p_text->text, " ");
        // The hand-over from the extra stroke falls due within this wait and must not skip a
        // picture.
        StepSeconds(1.0f);
        EXPECT_EQ(Current(c), p.next);
    }
    EXPECT_FALSE(Completed());
}

TEST_F(Colouring, FullBananaPlaysTheSuccessSoundAndCompletesTheMissionOnceTwoSecondsLater) {
    DrawingController& c = OpenPanel();
    for (int i = 1; i <= 99; ++i) {
        c.banan_filler();
    }
    EXPECT_EQ(c.p_text->text, "099");
    EXPECT_TRUE(c.scratching->isPlaying());
    c.exit();
    EXPECT_FALSE(c.scratching->isPlaying()) << "the end of a stroke stops the crayon";
    EXPECT_FALSE(c.succes->isPlaying());

    // The banana counts as full at this 100th stroke, whereas the mango and the apple need a
    // 101st.
    c.banan_filler();
    EXPECT_TRUE(c.scratching->isPlaying()) << "the next stroke starts it again";
    EXPECT_TRUE(c.succes->isPlaying()) << "the 100th stroke fills the banana";
    EXPECT_EQ(c.p_text->text, "100");
    // Moves the sound's position on to a value above zero, so that a restart by the strokes below
    // would show as a drop in its time.
    MixSeconds(0.2f);
    const float played = c.succes->time();
    EXPECT_GT(played, 0.15f);
    for (int i = 0; i < 5; ++i) {
        c.banan_filler();
    }
    EXPECT_GE(c.succes->time(), played) << "further strokes do not play it again";
    StepSeconds(0.2f);
    EXPECT_EQ(c.p_text->text, "100");

    // Adds up to 1.8 s since the banana was full; the 0.3 s below brings it to 2.1 s, past the 2 s
    // wait.
    StepSeconds(1.6f);
    EXPECT_FALSE(Completed());
    EXPECT_EQ(Completions(), 0);
    StepSeconds(0.3f);
    EXPECT_TRUE(Completed()) << "2 s after the 100th stroke";
    // Long enough for a second completion, set off by the five extra strokes, to turn up in the
    // count.
    StepSeconds(3.0f);
    EXPECT_EQ(Completions(), 1);
}

TEST_F(Colouring, ClosingThePanelDuringTheLastWaitStillCompletesTheMissionOnce) {
    DrawingController& c = OpenPanel();
    for (int i = 1; i <= 100; ++i) {
        c.banan_filler();
    }
    ASSERT_TRUE(c.succes->isPlaying()) << "the banana is full";
    StepSeconds(0.5f);
    engine::Button& close = *world()
                                 .Scenes()
                                 .GetSceneByName("Game Play")
                                 ->FindPath("HUD/Drawing/Board/Close Button")
                                 ->GetComponent<engine::Button>();
    ASSERT_TRUE(close.Click());
    ASSERT_FALSE(panel->activeSelf()) << "the X closed the panel";
    // The wait runs on from the full banana and not from the closing: 0.5 s and 1.4 s make 1.9 s,
    // and the next 0.2 s crosses the 2 s mark.
    StepSeconds(1.4f);
    EXPECT_EQ(Completions(), 0) << "still 2 s after the full banana";
    StepSeconds(0.2f);
    EXPECT_EQ(Completions(), 1) << "the completion outlives the panel";
    EXPECT_TRUE(Completed());

    // Opening the panel again and colouring on completes nothing more.
    panel->SetActive(true);
    Step();
    // The banana is still full, so each of these strokes could set off another completion; the 3 s
    // below outlast the 2 s wait for it.
    for (int i = 0; i < 5; ++i) {
        c.banan_filler();
    }
    panel->SetActive(false);
    StepSeconds(3.0f);
    EXPECT_EQ(Completions(), 1);
}

TEST_F(Colouring, StrokesOnAHiddenPictureCountForThatPicture) {
    DrawingController& c = OpenPanel();
    // The mango is in front, yet the apple's own progress grows to 0.02. Progress is kept per
    // picture and does not depend on which one shows.
    c.apple_filler();
    c.apple_filler();
    EXPECT_NEAR(c.appleProgress(), 0.02f, 1e-6f);
    EXPECT_EQ(c.mangoProgress(), 0.0f);
    EXPECT_EQ(Current(c), "mango yellow ");
}

TEST_F(Colouring, DraggingOverTheMangoColoursItAndCountsOneStrokePerMovement) {
    DrawingController& c = OpenPanel();
    // A finger reaches the panel once the opening fade has cleared.
    StepSeconds(2.6f);
    auto* surface = c.mango_demo->GetComponent<engine::PaintSurface>();
    ASSERT_NE(surface, nullptr);
    const engine::RectTransform::Rect area =
        c.mango_demo->GetComponent<engine::RectTransform>()->ScreenRect(
            world().System<engine::Screen>().Size());
    // Aims at the middle of the painting as it lies on the current screen, so the test holds for
    // other layouts and sizes.
    const engine::Vec2 centre = (area.min + area.max) * 0.5f;

    auto& pointers = world().System<engine::PointerInput>();
    pointers.PointerDown(1, centre);
    for (int i = 1; i <= 5; ++i) {
        // Five movements of 8 each, ending 40 from the centre. Each counts as one stroke, which
        // makes 0.05 and "005"; the press and the release at that last point add none.
        pointers.PointerDrag(1, centre + engine::Vec2(0.0f, 8.0f * static_cast<float>(i)));
    }
    pointers.PointerUp(1, centre + engine::Vec2(0.0f, 40.0f));
    EXPECT_NEAR(c.mangoProgress(), 0.05f, 1e-6f);
    EXPECT_EQ(c.p_text->text, "005");
    // The paint on the surface is checked apart from the progress, since the filler tests raise
    // the progress without a pointer touching the picture.
    EXPECT_GT(surface->Coverage(), 0.0f);
}

}  // namespace
