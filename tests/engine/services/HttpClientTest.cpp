#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/HttpClient.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;
using testing_support::LoopbackHttpServer;

/// Generous: these bound waits for events that arrive in milliseconds, not delays.
constexpr std::chrono::milliseconds kPatience = 20s;

class HttpClient : public ::testing::Test {
protected:
    HttpClient() { engine::Log::AddSink(log); }
    ~HttpClient() override { engine::Log::RemoveSink(log); }

    static engine::HttpClientOptions Quick() {
        engine::HttpClientOptions options;
        options.connectTimeout = 2000ms;
        options.totalTimeout = 1000ms;
        return options;
    }

    int Warnings(const std::string& fragment) const {
        int count = 0;
        for (const std::string& text : log->Texts(engine::LogLevel::Warning)) {
            count += text.find(fragment) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};

TEST_F(HttpClient, SendsEachRequestInTheOrderOfTheCalls) {
    LoopbackHttpServer server;
    engine::HttpClientOptions options = Quick();
    options.mostInFlight = 1;
    engine::HttpClient client(options);
    for (const char* path : {"/a?x=1", "/b", "/c?y=2&z=3"}) {
        client.Get(server.Address() + path);
    }
    ASSERT_TRUE(client.Flush(kPatience));
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"GET /a?x=1 HTTP/1.1", "GET /b HTTP/1.1",
                                                           "GET /c?y=2&z=3 HTTP/1.1"}));
    const engine::HttpStats stats = client.Stats();
    EXPECT_EQ(stats.requested, 3u);
    EXPECT_EQ(stats.answered, 3u);
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(HttpClient, ServersThatFailCostTheCallerNothingAndLaterRequestsStillGoOut) {
    // A server that takes the connection and never answers, and a port that refuses it: each
    // twice, to see that every one is counted and only the first of each kind is logged.
    LoopbackHttpServer silent(LoopbackHttpServer::Mode::Hold);
    const std::string refusing = LoopbackHttpServer::RefusingAddress();
    LoopbackHttpServer answering;
    engine::HttpClient client(Quick());

    client.Get(silent.Address() + "/never");
    // Get queued the request and returned: the timeout has not been waited for.
    EXPECT_EQ(client.Stats().timedOut, 0u);
    client.Get(silent.Address() + "/never-again");
    client.Get(refusing + "/refused");
    client.Get(refusing + "/refused-again");
    ASSERT_TRUE(client.Flush(kPatience));
    client.Get(answering.Address() + "/after");
    ASSERT_TRUE(client.Flush(kPatience));

    const engine::HttpStats stats = client.Stats();
    EXPECT_EQ(stats.timedOut, 2u);
    EXPECT_EQ(stats.failed, 2u);
    EXPECT_EQ(stats.answered, 1u);
    EXPECT_EQ(answering.Targets(), std::vector<std::string>{"/after"});
    EXPECT_EQ(Warnings("timed out"), 1);
    EXPECT_EQ(Warnings("failed"), 1);
}

TEST_F(HttpClient, AFullQueueDropsTheOldestWaitingRequestAndCountsIt) {
    LoopbackHttpServer held(LoopbackHttpServer::Mode::Hold);
    engine::HttpClientOptions options;
    options.mostInFlight = 1;
    options.queueLimit = 2;
    engine::HttpClient client(options);
    client.Get(held.Address() + "/1");
    // Once /1 is on the wire the only slot is taken, so the rest wait in the queue.
    ASSERT_TRUE(held.WaitForRequests(1, kPatience));
    for (const char* path : {"/2", "/3", "/4", "/5"}) {
        client.Get(held.Address() + path);
    }
    EXPECT_EQ(client.Stats().dropped, 2u);
    held.Release();
    ASSERT_TRUE(client.Flush(kPatience));
    EXPECT_EQ(held.Targets(), (std::vector<std::string>{"/1", "/4", "/5"}));
    EXPECT_EQ(client.Stats().answered, 3u);
    EXPECT_EQ(Warnings("queue is full"), 1);
}

TEST_F(HttpClient, ShutdownWaitsABoundedTimeThenAbandonsWhatIsLeft) {
    LoopbackHttpServer silent(LoopbackHttpServer::Mode::Hold);
    std::optional<engine::HttpClient> client;
    engine::HttpClientOptions options;
    options.totalTimeout = 600s;
    options.mostInFlight = 1;
    options.shutdownWait = 50ms;
    client.emplace(options);
    client->Get(silent.Address() + "/held");
    ASSERT_TRUE(silent.WaitForRequests(1, kPatience));
    client->Get(silent.Address() + "/waiting");
    // Without the bound this would wait for the ten-minute timeout and the test would hang.
    client.reset();
    EXPECT_EQ(Warnings("abandoned 2 requests"), 1);
}

}  // namespace
