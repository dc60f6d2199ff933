/*
 * Checks the hits that the analytics component builds, either as they reach a local HTTP server
 * or, without a usable endpoint, as they appear in the log. The sending tests write analytics.json
 * into a temporary content folder, make a world on that folder, add the component and flush its
 * client before they read the server's targets. The tracking id comes from the deployment file or
 * else from the ads settings, which need a world before they can be read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/HttpUrl.h"
#include "engine/settings/Settings.h"
#include "game/ads/AdIds.h"
#include "game/ads/GoogleAnalytics.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace std::chrono_literals;
using testing_support::LoopbackHttpServer;

// Upper bound given to Flush; its result is asserted, so a hit that has not gone out in time ends
// the test before any targets are compared.
constexpr std::chrono::milliseconds kPatience = 20s;

class Analytics : public testing_support::WorldTest {
protected:
    Analytics() {
        // The ads settings are read once, from the first world that asks: the same file here
        // as in the shipped content.
        std::filesystem::copy_file(std::filesystem::path(KORAVELLE_CONTENT_DIR) / "ads.json",
                                   content.path() / "ads.json");
    }

    /// A world whose deployment file sends hits to `server`, one at a time; `members` are
    /// further members of the file.
    game::GoogleAnalytics& StartSendingTo(
        const LoopbackHttpServer& server,
        const std::string& members = R"("propertyID": "UA-1234-5")") {
        // The default members give {"endpoint": "<address>/", "mostInFlight": 1, "propertyID":
        // "UA-1234-5"}; with empty members the comma is left out too, so the file stays valid
        // JSON. One hit in flight at a time is what lets tests compare arrival order with call
        // order. The endpoint ends in a slash, yet targets are expected to start with a single
        // "/collect".
        content.Write("analytics.json", R"({"endpoint": ")" + server.Address() +
                                            R"(/", "mostInFlight": 1)" +
                                            (members.empty() ? "" : ", " + members) + "}");
        // The file has to be written before this, because the component under test belongs to the
        // new world and takes its deployment settings from that world's content.
        MakeWorld(content.path());
        return Start();
    }
    game::GoogleAnalytics& Start() {
        auto& analytics = world().CreateObject("Analytics").AddComponent<game::GoogleAnalytics>();
        Step();
        return analytics;
    }
    /// The tid part that a hit carries with the ads settings' tracking id.
    static std::string AdsTrackingId() {
        // A world must exist by now, so callers run world() first. The closing "&aid=" makes a
        // search match the whole id: "UA-1" is not found in "&tid=UA-12&aid=".
        const std::string& id = game::AdIds::Current().propertyID;
        EXPECT_FALSE(id.empty()) << "the shipped ads settings name a tracking id";
        return "&tid=" + engine::FormEscape(id) + "&aid=";
    }

    // Takes the first line of the file beside the settings file. A file that cannot be opened
    // gives an empty string, which then shows as a mismatch in the compared hit.
    std::string DeviceId() {
        std::ifstream in(world().Settings().FilePath().parent_path() / "device-id");
        std::string id;
        std::getline(in, id);
        return id;
    }

    testing_support::TempFolder content;
};

TEST_F(Analytics, ScreenViewsAndEventsAreSentAsExactHitsInTheOrderOfTheCalls) {
    LoopbackHttpServer server;
    game::GoogleAnalytics& analytics = StartSendingTo(server);
    // Inserted as it stands: "+" would read "%2B" if the version were escaped.
    analytics.appVersion = "2.1+b7";
    analytics.LogScreen("Main Menu");
    analytics.LogEvent("Shop & Food", "Bought a=b");
    analytics.LogScreen("Level1 Activity Start");
    ASSERT_TRUE(analytics.Client()->Flush(kPatience));

    // Screen and event hits share this stretch; they differ in the "t" value before it and in the
    // title, or category and action, after it.
    const std::string middle =
        "&sr=1280x720&an=1&a=448166238&tid=UA-1234-5&aid=1&cid=" + DeviceId() +
        "&_u=.sB&av=2.1+b7&_v=ma1b3";
    // Whole strings are compared, so a parameter that moves, disappears or is escaped differently
    // fails. In form escaping a space becomes "+", "&" becomes "%26" and "=" becomes "%3D".
    EXPECT_EQ(server.Targets(),
              (std::vector<std::string>{
                  "/collect?v=1&ul=en-us&t=appview" + middle + "&cd=Main+Menu&qt=2500&z=185",
                  "/collect?v=1&ul=en-us&t=event" + middle +
                      "&ec=Shop+%26+Food&ea=Bought+a%3Db&qt=2500&z=185",
                  "/collect?v=1&ul=en-us&t=appview" + middle +
                      "&cd=Level1+Activity+Start&qt=2500&z=185"}));
    // The event sent between the two screens leaves no title behind.
    EXPECT_EQ(analytics.sentTitles(),
              (std::vector<std::string>{"Main Menu", "Level1 Activity Start"}));
}

// Unescaped, the "&" in this id would start a second "t" parameter and the "#" would begin a
// fragment, which is not part of a request target, so everything from "y" on would be lost. Hence
// the checks on the hit type, the escaped id and the very end of the target.
TEST_F(Analytics, ATrackingIdWithQueryCharactersIsEscapedAndTheHitArrivesWhole) {
    LoopbackHttpServer server;
    game::GoogleAnalytics& analytics = StartSendingTo(server, R"("propertyID": "UA-1&t=x#y")");
    analytics.LogScreen("Main Menu");
    ASSERT_TRUE(analytics.Client()->Flush(kPatience));
    ASSERT_EQ(server.Targets().size(), 1u);
    const std::string target = server.Targets()[0];
    EXPECT_NE(target.find("&t=appview&"), std::string::npos) << target;
    EXPECT_NE(target.find("&tid=UA-1%26t%3Dx%23y&aid=1&"), std::string::npos) << target;
    EXPECT_TRUE(target.ends_with("&cd=Main+Menu&qt=2500&z=185")) << target;
}

TEST_F(Analytics, TheTrackingIdIsTheAdsSettingsUnlessTheDeploymentFileNamesOne) {
    world();
    const std::string tid = AdsTrackingId();
    // A file that is sent to but names no tracking id, or an empty one.
    for (const std::string members : {"", R"("propertyID": "")"}) {
        // A new server for each round keeps the earlier round's hit out of Targets(), so the count
        // of one holds both times.
        LoopbackHttpServer server;
        game::GoogleAnalytics& analytics = StartSendingTo(server, members);
        analytics.LogScreen("Main Menu");
        ASSERT_TRUE(analytics.Client()->Flush(kPatience));
        ASSERT_EQ(server.Targets().size(), 1u) << members;
        EXPECT_NE(server.Targets()[0].find(tid), std::string::npos) << server.Targets()[0];
    }
    // No deployment file at all: hits are only logged, with the tracking id.
    std::filesystem::remove(content.path() / "analytics.json");
    // The world is made again after the file is removed, so this component starts without a
    // deployment file.
    MakeWorld(content.path());
    Start().LogScreen("Main Menu");
    EXPECT_TRUE(log->Contains("not sent: /collect?", engine::LogLevel::Info));
    EXPECT_TRUE(log->Contains(tid, engine::LogLevel::Info));
}

TEST_F(Analytics, NothingIsSentWhileThePlayerHasSwitchedAnalyticsOff) {
    LoopbackHttpServer server;
    game::GoogleAnalytics& analytics = StartSendingTo(server);
    // Set after the component has started, so the switch has to be looked at when a hit is logged
    // and not just at start-up.
    world().Settings().SetInt("analyticsOff", 1);
    analytics.LogScreen("Main Menu");
    analytics.LogEvent("Shop", "Open");
    world().Settings().SetInt("analyticsOff", 0);
    analytics.LogScreen("Level Selection");
    ASSERT_TRUE(analytics.Client()->Flush(kPatience));
    // One target out of three calls shows that the hits logged while switched off are dropped, not
    // kept back until analytics is on again.
    ASSERT_EQ(server.Targets().size(), 1u);
    EXPECT_NE(server.Targets()[0].find("&cd=Level+Selection&"), std::string::npos);
    EXPECT_EQ(analytics.sentCount(), 1u);
    EXPECT_EQ(analytics.Client()->Stats().requested, 1u);
}

TEST_F(Analytics, WithoutAnEndpointHitsAreOnlyLogged) {
    auto& analytics = world().CreateObject("Analytics").AddComponent<game::GoogleAnalytics>();
    // No frame has run since the component was added, so logging has to work before the first
    // Step.
    analytics.LogScreen("Main Menu");
    EXPECT_EQ(analytics.Client(), nullptr);
    EXPECT_TRUE(log->Contains("not sent: /collect?v=1&ul=en-us&t=appview&sr=1280x720",
                              engine::LogLevel::Info));
    // The count goes up for a hit that was merely logged; it does not stand for delivery.
    EXPECT_EQ(analytics.sentCount(), 1u);
}

TEST_F(Analytics, ABrokenDeploymentFileIsReportedWithItsPlaceAndHitsAreOnlyLogged) {
    struct Case {
        std::string file;
        std::string error;
    };
    // Errors are matched as parts of a log line, so the shorter ones pin down just the file or the
    // key. One bad member turns the whole file down: the queueLimit and tracking cases have a
    // usable endpoint and still end up without a client.
    const std::vector<Case> cases = {
        {R"({"endpoint": "file:///etc/passwd"})",
         "analytics.json: /endpoint: expected an http:// or https:// address"},
        {R"({"endpoint": "http://127.0.0.1:9", "queueLimit": 0})",
         "analytics.json: /queueLimit: expected a positive integer"},
        {R"({"endpoint": "http://127.0.0.1:9", "tracking": "UA-1"})", "analytics.json: /tracking"},
        {R"({"endpoint": )", "analytics.json"},
        // "/collect?<hit>" is appended to the endpoint: a fragment or a query would swallow it.
        {R"({"endpoint": "http://127.0.0.1:9/#x"})",
         "analytics.json: /endpoint: expected a scheme and host without a query"},
        {R"({"endpoint": "http://127.0.0.1:9/?x=1"})",
         "analytics.json: /endpoint: expected a scheme and host without a query"},
        {R"({"endpoint": "http://127.0.0.1:9/a b"})", "analytics.json: /endpoint: expected"},
    };
    world();
    const std::string tid = AdsTrackingId();
    for (const Case& c : cases) {
        // Without this, the "not sent" line and the tracking id logged by the previous case would
        // satisfy the checks of the next.
        log->Clear();
        content.Write("analytics.json", c.file);
        MakeWorld(content.path());
        auto& analytics = world().CreateObject("Analytics").AddComponent<game::GoogleAnalytics>();
        analytics.LogScreen("Main Menu");
        EXPECT_EQ(analytics.Client(), nullptr) << c.file;
        EXPECT_TRUE(log->Contains(c.error, engine::LogLevel::Error)) << c.file;
        EXPECT_TRUE(log->Contains("not sent: /collect?", engine::LogLevel::Info)) << c.file;
        EXPECT_TRUE(log->Contains(tid, engine::LogLevel::Info)) << c.file;
    }
}

TEST_F(Analytics, ALongRunRemembersOnlyTheLatestTitles) {
    auto& analytics = world().CreateObject("Analytics").AddComponent<game::GoogleAnalytics>();
    const int sent = 5000;
    for (int i = 0; i < sent; ++i) {
        analytics.LogScreen("Level" + std::to_string(i) + " Activity Completed");
    }
    EXPECT_EQ(analytics.sentCount(), static_cast<std::uint64_t>(sent));
    const std::vector<std::string>& kept = analytics.sentTitles();
    ASSERT_EQ(kept.size(), game::GoogleAnalytics::kRememberedTitles);
    // Titles are kept oldest first. If 100 were remembered, the front would be number 5000 - 100 =
    // 4900 and the back 4999, while sentCount still counts all 5000.
    EXPECT_EQ(kept.front(), "Level" + std::to_string(sent - static_cast<int>(kept.size())) +
                                " Activity Completed");
    EXPECT_EQ(kept.back(), "Level" + std::to_string(sent - 1) + " Activity Completed");
}

}  // namespace
