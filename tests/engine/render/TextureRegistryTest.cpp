/*
 * Checks that a registry paints a picture only when its name is first asked for and hands back the
 * same pointer from then on, also when threads ask at once. The fixture registers two painters
 * that bump a counter on each run, so the tests read from the counters how often a picture was
 * painted.
 */
#include "engine/render/TextureRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string_view>
#include <thread>
#include <vector>

namespace {

/// A registry of two pictures that count how often each is painted.
class TextureRegistryTest : public ::testing::Test {
protected:
    TextureRegistryTest() {
        registry.Register("Square", [this] { return Picture(squares, 2); });
        registry.Register("Line", [this] { return Picture(lines, 1); });
    }

    static engine::Bitmap Picture(std::atomic<int>& count, int size) {
        ++count;
        engine::Bitmap bitmap;
        bitmap.width = size;
        bitmap.height = size;
        bitmap.rgba.assign(static_cast<size_t>(size * size * 4), 255);
        return bitmap;
    }

    engine::TextureRegistry registry;
    // Atomic, so that the count stays right even if the registry were to run one painter on two
    // threads at once.
    std::atomic<int> squares = 0;
    std::atomic<int> lines = 0;
};

TEST_F(TextureRegistryTest, PaintsEachPictureAloneOnTheFirstAskAndKeepsIt) {
    // Square was registered before Line, so this order comes from the names and not from the
    // registration.
    EXPECT_EQ(registry.Names(), (std::vector<std::string_view>{"Line", "Square"}));
    EXPECT_EQ(squares + lines, 0) << "registering paints nothing";

    const engine::Bitmap* square = registry.Get("Square");
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->width, 2);
    EXPECT_EQ(squares, 1);
    EXPECT_EQ(lines, 0) << "asking for one picture paints that one alone";

    EXPECT_EQ(registry.Get("Square"), square);
    EXPECT_EQ(squares, 1);
    EXPECT_EQ(registry.Get("Circle"), nullptr);
    EXPECT_EQ(registry.Get(""), nullptr);

    EXPECT_FALSE(registry.Register("Square", [] { return engine::Bitmap{}; }));
    EXPECT_EQ(registry.Get("Square"), square) << "the first picture of a name stays";
    EXPECT_EQ(registry.Names().size(), 2u);
}

TEST_F(TextureRegistryTest, ThreadsAskingForANewPictureAtOnceGetItPaintedOnce) {
    constexpr int kThreads = 8;
    std::vector<const engine::Bitmap*> got(kThreads, nullptr);
    std::atomic<int> ready = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            ++ready;
            // Holds each thread until all eight have started, so that the Get calls contend for
            // pictures nobody has painted yet.
            while (ready < kThreads) {
                std::this_thread::yield();
            }
            // Each thread writes a slot of its own and the slots are read only after the joins, so
            // the vector needs no lock.
            got[static_cast<size_t>(i)] = registry.Get(i % 2 == 0 ? "Square" : "Line");
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(squares, 1);
    EXPECT_EQ(lines, 1);
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(got[static_cast<size_t>(i)], registry.Get(i % 2 == 0 ? "Square" : "Line"));
    }
}

}  // namespace
