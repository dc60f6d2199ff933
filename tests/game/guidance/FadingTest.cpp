/*
 * Checks the screen cover's opacity over time, its blocking of touches and its end event. Most
 * tests load a small scene holding one cover and one Fading, either fading on load or left clear,
 * and then request fades directly or through a FadeCall. Sample times lie just before or after the
 * expected changes, so a frame more or less does not matter. The last test runs the shipped scenes
 * instead and reaches their cover through the Fading instance.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/guidance/FadeCall.h"
#include "game/guidance/Fading.h"
#include "tests/support/GameplayScene.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using game::FadingMode;

class FadingTest : public testing_support::ShippedLevelTest {
protected:
    void Open(bool fadeOutOnLoad) {
        world().Scenes().RegisterScene("Game Play", [this, fadeOutOnLoad](engine::Scene& scene) {
            gameplay.Build(scene, {0});
            engine::GameObject& coverObject = scene.CreateObject("Fade Cover");
            coverObject.AddComponent<engine::RectTransform>();
            coverObject.AddComponent<engine::Image>();
            cover = &coverObject.AddComponent<engine::CanvasGroup>();
            // The cover begins clear and lets touches through, so any covering seen in a test is
            // the work of the fade.
            cover->alpha = 0.0f;
            cover->blocksRaycasts = false;
            fading = &scene.CreateObject("Fading").AddComponent<game::Fading>();
            fading->Fader = cover;
            fading->FadeOutOnLoad = fadeOutOnLoad;
            fading->OnFadeEnd.AddPersistent([this] { ++fadeEnds; });
        });
        world().Scenes().LoadScene("Game Play");
        // The scene's components come up in this frame, and the tests measure their times from its
        // end.
        Step();
    }

    testing_support::GameplayScene gameplay;
    engine::CanvasGroup* cover = nullptr;
    game::Fading* fading = nullptr;
    int fadeEnds = 0;
};

TEST_F(FadingTest, SceneStartsCoveredAndClearsBetweenOneAndTwoSecondsLater) {
    Open(true);
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f) << "opaque from initialisation";
    EXPECT_TRUE(cover->blocksRaycasts);
    StepSeconds(0.95f);
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f) << "holding";
    // With 1.5 s gone, the one-second hold has been followed by half a second of clearing at 1 per
    // second, which leaves about 0.5.
    StepSeconds(0.55f);
    EXPECT_NEAR(cover->alpha, 0.5f, 0.05f);
    EXPECT_TRUE(cover->blocksRaycasts);
    EXPECT_EQ(fadeEnds, 0);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(cover->alpha, 0.0f);
    EXPECT_FALSE(cover->blocksRaycasts) << "a clear cover lets touches through";
    EXPECT_TRUE(cover->gameObject().activeSelf()) << "the cover stays in place";
    EXPECT_EQ(fadeEnds, 1);
}

TEST_F(FadingTest, WithoutFadeOutOnLoadTheSceneStartsUncovered) {
    Open(false);
    // Longer than the two seconds a fade on load takes, so a fade started by mistake would have
    // raised the end event by now.
    StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(cover->alpha, 0.0f);
    EXPECT_EQ(fadeEnds, 0);
}

TEST_F(FadingTest, AFadeRequestedDuringAnotherStartsOverFromItsOwnStart) {
    Open(false);
    fading->DoFading(FadingMode::FadeIn, 2.0f, 0.0f);
    // A speed of 2 per second without a delay covers half the range in 0.25 s.
    StepSeconds(0.25f);
    EXPECT_NEAR(cover->alpha, 0.5f, 0.05f) << "halfway to covered";

    auto& call = world().CreateObject("Call").AddComponent<game::FadeCall>();
    call.Fade();  // the defaults: FadeOut at 1 per second after 1 s
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f) << "jumps to opaque first";
    StepSeconds(0.95f);
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f) << "holding";
    // The total since the call is 2.1 s, just past one second of hold and one of clearing.
    StepSeconds(1.15f);
    EXPECT_FLOAT_EQ(cover->alpha, 0.0f);
    EXPECT_EQ(fadeEnds, 1) << "the abandoned fade never ended";
}

TEST_F(FadingTest, FadeInCoversInItsTimeAndAFadeOfNoSpeedNeverEnds) {
    Open(false);
    fading->DoFading(FadingMode::FadeIn, 2.0f, 0.0f);
    // At 2 per second the whole range takes 0.5 s.
    StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f);
    EXPECT_FALSE(cover->blocksRaycasts) << "a finished fade-in stays opaque but lets touches by";
    // The extra second shows that a finished fade raises its event once and not again on later
    // frames.
    StepSeconds(1.0f);
    EXPECT_EQ(fadeEnds, 1);

    // The fade-out still jumps to its opaque, blocking start, but at speed 0 the alpha never moves
    // towards clear, so the count stays at the one from the fade-in.
    fading->DoFading(FadingMode::FadeOut, 0.0f, 0.0f);
    StepSeconds(5.0f);
    EXPECT_FLOAT_EQ(cover->alpha, 1.0f);
    EXPECT_TRUE(cover->blocksRaycasts);
    EXPECT_EQ(fadeEnds, 1);
}

// The shipped gameplay scene and its environment, from their files.
TEST_F(FadingTest, TheTownUncoversTheViewWhenItOpens) {
    OpenShippedLevel();
    // The environment arrives some frames after the gameplay scene. Finishing the reads each time
    // round keeps the wait from depending on disk speed, and the limit of 600 frames turns a
    // missing scene into a failed assertion instead of an endless loop.
    for (int frame = 0; frame < 600 && world().Scenes().GetSceneByName("Town") == nullptr;
         ++frame) {
        Step();
        world().Scenes().FinishPendingReads();
    }
    ASSERT_NE(world().Scenes().GetSceneByName("Town"), nullptr);
    Step();
    // The fixture's own cover and fading pointers are still null here, since Open was not called.
    auto* shipped = game::Fading::Instance()->Fader.Get();
    ASSERT_NE(shipped, nullptr);
    EXPECT_FLOAT_EQ(shipped->alpha, 1.0f) << "covered as the environment opens";
    StepSeconds(2.2f);
    EXPECT_FLOAT_EQ(shipped->alpha, 0.0f);
    EXPECT_FALSE(shipped->blocksRaycasts);
}

}  // namespace
