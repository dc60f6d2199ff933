/*
 * Checks the bot's two static geometry helpers, which work in the horizontal plane: the signed
 * angle from a transform's heading to a point, and the distance between two points. Neither test
 * steps the world; one needs it just to own a transform.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/bot/ZoneBot.h"
#include "tests/support/TestWorld.h"

namespace {

using ZoneBotGeometry = testing_support::WorldTest;

TEST_F(ZoneBotGeometry, AngleToIsPositiveToTheRightAndLeavesHeightsOut) {
    engine::Transform& mover = world().CreateObject("Mover").transform();
    mover.SetPosition(engine::Vec3(2.0f, 1.0f, 3.0f));
    // Facing +x, pitched down a little: the pitch must not count.
    mover.SetRotation(engine::Euler(engine::Vec3(20.0f, 90.0f, 0.0f)));
    const engine::Vec3 at = mover.position();
    EXPECT_NEAR(game::ZoneBot::AngleTo(mover, at + engine::Vec3(5.0f, 4.0f, 0.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(game::ZoneBot::AngleTo(mover, at + engine::Vec3(0.0f, -3.0f, -5.0f)), 90.0f, 1e-3f);
    EXPECT_NEAR(game::ZoneBot::AngleTo(mover, at + engine::Vec3(0.0f, 0.0f, 5.0f)), -90.0f, 1e-3f);
    // Facing +x, the right-hand side is -z, so one unit ahead and one to the right make 45
    // degrees.
    EXPECT_NEAR(game::ZoneBot::AngleTo(mover, at + engine::Vec3(1.0f, 0.0f, -1.0f)), 45.0f, 1e-3f);
    // A point straight overhead has no horizontal direction; the angle is then exactly 0, not NaN.
    EXPECT_FLOAT_EQ(game::ZoneBot::AngleTo(mover, at + engine::Vec3(0.0f, 7.0f, 0.0f)), 0.0f);
}

TEST_F(ZoneBotGeometry, GroundDistanceLeavesHeightsOut) {
    // The offsets are 3 in x and 4 in z, which give 5; the 9 units of height don't count.
    EXPECT_FLOAT_EQ(game::ZoneBot::GroundDistance(engine::Vec3(1.0f, 0.0f, 1.0f),
                                                  engine::Vec3(4.0f, 9.0f, 5.0f)),
                    5.0f);
}

}  // namespace
