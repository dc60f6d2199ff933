#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/ZoneBot.h"
#include "game/guidance/StepTrigger.h"
#include "game/guidance/StepsManager.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Vec3;
using testing_support::ShippedLevelTest;

// What the player's feet did along a walk.
struct Walked {
    int footprints = 0;  // prints left
    int mostDust = 0;    // dust particles in the air at once, at most
    int mostSplash = 0;  // splash particles likewise
    bool groundClip = false;
    bool waterClip = false;
    float highestPrintY = -1.0f;
    float lowestPrintY = 100.0f;
};

// The player of the shipped gameplay scene walking in the town, steered with the
// movement axes as a person would.
class FootstepsInTheLevel : public ShippedLevelTest {
protected:
    void SetUp() override {
        OpenShippedLevel(std::nullopt, 1);
        player = world().Scenes().GetSceneByName("Game Play")->FindPath("Player");
        ASSERT_NE(player, nullptr);
        steps = player->GetComponent<game::StepsManager>();
        ASSERT_NE(steps, nullptr);
        for (const char* side : {"Left", "Right"}) {
            const std::string leg = std::string(side);
            const std::string path = "Model/Hips/" + leg + "UpperLeg/" + leg + "LowerLeg/" + leg +
                                     "Foot/" + leg + " Step";
            engine::Transform* foot = player->transform().Find(path);
            ASSERT_NE(foot, nullptr) << path;
            feet.push_back(foot->gameObject().GetComponent<game::StepTrigger>());
            ASSERT_NE(feet.back(), nullptr);
        }
    }

    /// Walks to within a third of a metre of `point`, adding what the feet did to `walked`;
    /// false when the player has not got there after 15 s.
    bool WalkTo(Vec3 point, Walked& walked) {
        for (int frame = 0; frame < 15 * 60; ++frame) {
            const Vec3 p = player->transform().position();
            if (std::hypot(p.x - point.x, p.z - point.z) < 0.35f) {
                game::ZoneBot::Release();
                return true;
            }
            game::ZoneBot::SteerTowards(p, point);
            const int before = steps->Tracks ? steps->Tracks->particleCount() : 0;
            Step();
            Note(before, walked);
        }
        game::ZoneBot::Release();
        return false;
    }

    void Note(int printsBefore, Walked& walked) const {
        if (!steps->Tracks) {
            return;  // no step yet
        }
        // Prints last longer than any walk here, so a higher count is a new print.
        if (steps->Tracks->particleCount() > printsBefore) {
            ++walked.footprints;
            const float y = steps->Tracks->Particles().back().position.y;
            walked.highestPrintY = std::max(walked.highestPrintY, y);
            walked.lowestPrintY = std::min(walked.lowestPrintY, y);
        }
        walked.mostDust = std::max(walked.mostDust, steps->Dust->particleCount());
        walked.mostSplash = std::max(walked.mostSplash, steps->WaterSplash->particleCount());
        for (const game::StepTrigger* foot : feet) {
            const engine::AudioSource* source = foot->StepAudio.Get();
            if (source != nullptr && source->isPlaying()) {
                const std::string& clip = source->clip->name();
                walked.groundClip |= clip == "FootstepGround";
                walked.waterClip |= clip == "FootstepWater";
            }
        }
    }

    engine::GameObject* player = nullptr;
    game::StepsManager* steps = nullptr;
    std::vector<game::StepTrigger*> feet;
};

TEST_F(FootstepsInTheLevel, WalkingLeavesFootprintsAndDustAndWadingInThePondSplashes) {
    player->transform().SetPosition({2, 0, -3});
    Step(10);
    Walked ground;
    ASSERT_TRUE(WalkTo({-6, 0, -1}, ground));
    // About 8 m on level ground.
    EXPECT_GE(ground.footprints, 10);
    EXPECT_LE(ground.footprints, 40) << "a step at every touch of a foot, not a burst";
    EXPECT_NEAR(ground.lowestPrintY, 0.0085f, 1e-3f);
    EXPECT_NEAR(ground.highestPrintY, 0.0085f, 1e-3f) << "prints lie on the ground";
    EXPECT_GT(ground.mostDust, 0);
    EXPECT_EQ(ground.mostSplash, 0);
    EXPECT_TRUE(ground.groundClip);
    EXPECT_FALSE(ground.waterClip);

    // Up the ramp into the pond, then through the water.
    Walked ramp;
    ASSERT_TRUE(WalkTo({-6, 0, -9.4f}, ramp));
    EXPECT_GT(ramp.highestPrintY, 0.8f) << "prints on the ramp, as it climbs";
    Walked wading;
    ASSERT_TRUE(WalkTo({-6, 0, -11.5f}, wading));
    ASSERT_TRUE(WalkTo({-4.8f, 0, -12.5f}, wading));
    EXPECT_GT(player->transform().position().y, 1.1f) << "standing in the raised pond";
    EXPECT_GT(wading.mostSplash, 0);
    EXPECT_TRUE(wading.waterClip);
    EXPECT_EQ(wading.footprints, 0) << "water takes no prints";
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

}  // namespace
