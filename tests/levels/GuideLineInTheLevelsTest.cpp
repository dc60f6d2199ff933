#include <gtest/gtest.h>

#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/scene/SceneManager.h"
#include "game/core/ActivityManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/guidance/PathManager.h"
#include "tests/support/ShippedLevel.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::Vec3;
using testing_support::GroundDistance;
using testing_support::ShippedLevelTest;

// The shipped gameplay scene and its environment, started at each level that has a mission.
class GuideLineInTheLevels : public ShippedLevelTest {
protected:
    void StartLevel(int level) {
        MakeWorld();
        OpenShippedLevel(level, 2);
        engine::NavMesh::WaitUntilReady();
    }
};

// The player's body is kinematic while the environment loads, which is when the mesh is built;
// the player must still leave no hole where they stand.
TEST_F(GuideLineInTheLevels, EveryLevelsLineStartsUnderThePlayerWhoseSpotFollowersCanReach) {
    StartLevel(0);
    std::vector<int> levels;
    for (const game::ActivityData& entry : game::ActivityManager::Instance()->Activity) {
        levels.push_back(entry.LevelIndex);
    }
    ASSERT_GE(levels.size(), 8u);
    for (const int level : levels) {
        SCOPED_TRACE("level " + std::to_string(level));
        StartLevel(level);
        const Vec3 start = game::GameManager::Instance()->Player->transform().position();
        StepSeconds(2.0f);  // the mission's start draws the guide line
        game::PathManager* guide = game::PathManager::Instance().Get();
        ASSERT_NE(guide, nullptr);
        ASSERT_TRUE(guide->pathLine);
        const std::vector<Vec3>& line = guide->pathLine->positions;
        ASSERT_GE(line.size(), 2u);
        EXPECT_LT(GroundDistance(line.front(), start), 0.05f)
            << "the line starts at " << line.front().x << ", " << line.front().z
            << " for a player at " << start.x << ", " << start.z;

        // A follower coming from the line's end can walk right up to where the player started.
        engine::NavMeshPath back;
        ASSERT_TRUE(
            engine::NavMesh::CalculatePath(line.back(), start, engine::NavMesh::AllAreas, back));
        EXPECT_EQ(back.status, engine::NavMeshPathStatus::PathComplete);
        EXPECT_LT(GroundDistance(back.corners.back(), start), 0.05f);
    }
}

}  // namespace
