#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/GoogleAnalytics.h"
#include "tests/support/TestWorld.h"

namespace {

class Analytics : public testing_support::WorldTest {};

TEST_F(Analytics, ALongRunRemembersOnlyTheLatestTitles) {
    auto& analytics = world().CreateObject("Analytics").AddComponent<game::GoogleAnalytics>();
    const int sent = 5000;
    for (int i = 0; i < sent; ++i) {
        analytics.LogScreen("Level" + std::to_string(i) + " Activity Completed");
    }
    EXPECT_EQ(analytics.sentCount(), static_cast<std::uint64_t>(sent));
    const std::vector<std::string>& kept = analytics.sentTitles();
    ASSERT_EQ(kept.size(), game::GoogleAnalytics::kRememberedTitles);
    EXPECT_EQ(kept.front(), "Level" + std::to_string(sent - static_cast<int>(kept.size())) +
                                " Activity Completed");
    EXPECT_EQ(kept.back(), "Level" + std::to_string(sent - 1) + " Activity Completed");
}

}  // namespace
