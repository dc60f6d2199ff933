/*
 * Loads a scene from JSON and checks, by the samples of the mix, that its audio source and button
 * do what the file describes. The one test writes the file, makes a world over that content
 * folder, steps it once and pulls two blocks of 256 frames. The button is clicked between the
 * blocks, so the second one holds the playing clip and the one-shot together.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "tests/engine/audio/AudioFixture.h"

namespace {

using testing::FloatNear;
using testing::Pointwise;
using testing_support::AudioTest;

using AudioSceneFile = AudioTest;

TEST_F(AudioSceneFile, SourcesNameBuiltInClipsAndButtonsPlayThemAsOneShots) {
    data.Write("content/scenes/Room.json", R"({"objects": [
        {"name": "Camera", "components": [{"type": "AudioListener"}]},
        {"name": "Speaker", "position": [0, 0, 4], "components": [
            {"type": "AudioSource", "clip": "Success", "volume": 0.5, "pitch": 1, "loop": true,
             "playOnAwake": true, "spatialBlend": 1, "minDistance": 2, "maxDistance": 20}]},
        {"name": "Sound Button", "components": [
            {"type": "Button", "onClick": [{"target": "Speaker", "component": "AudioSource",
                                            "method": "PlayOneShot", "argument": "ButtonClick"}]}]}
    ]})");
    MakeWorld(data.path() / "content");
    world().Scenes().LoadScene("Room");
    Step();
    ASSERT_TRUE(log->Texts(engine::LogLevel::Error).empty()) << log->Texts().front();
    engine::Scene& scene = *world().Scenes().ActiveScene();
    const auto& speaker = *scene.FindPath("Speaker")->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(speaker.isPlaying());
    EXPECT_TRUE(speaker.loop);

    auto& catalogue = world().System<engine::AssetCatalogue>();
    const std::vector<float>& chime = catalogue.Load<engine::AudioClip>("Success")->samples;
    const std::vector<float>& click = catalogue.Load<engine::AudioClip>("ButtonClick")->samples;
    // Straight ahead at twice minDistance: half the source's volume, in both ears.
    constexpr int kFrames = 256;
    std::vector<float> expected;
    for (int i = 0; i < kFrames; ++i) {
        // The gain is the volume 0.5 times minDistance / distance = 2 / 4, which makes 0.25.
        expected.push_back(0.25f * chime[i]);
    }
    std::vector<float> mix = Render(kFrames);
    EXPECT_THAT(Left(mix), Pointwise(FloatNear(1e-6f), expected));
    EXPECT_THAT(Right(mix), Pointwise(FloatNear(1e-6f), expected));

    scene.FindPath("Sound Button")->GetComponent<engine::Button>()->onClick.Invoke();
    for (int i = 0; i < kFrames; ++i) {
        // The first clip goes on from frame 256, where the first block stopped, while the click
        // starts at its own sample 0. The one-shot takes the source's gain of 0.25 too.
        expected[i] = 0.25f * (chime[kFrames + i] + click[i]);
    }
    mix = Render(kFrames);
    EXPECT_THAT(Left(mix), Pointwise(FloatNear(1e-6f), expected));
    // A one-shot is mixed beside the source's own clip and must not replace it.
    EXPECT_EQ(speaker.clip->name(), "Success");
}

}  // namespace
