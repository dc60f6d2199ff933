// A long headless run in which the bot plays the sample levels over and over, watching the
// process's memory. It prints the resident set and the heap in use at the start and every tenth
// of the run, and fails when memory still grows between the middle and the end by more than a
// small tolerance: by then every scene, level and panel has been through hundreds of times, so
// what is still growing is a leak.
//
// What is in use at one frame depends on where the round of levels stands (a scene loading, a
// panel open), so the middle and the end are each the lowest figures of a window of frames
// spanning several rounds; those low-water marks only rise when something is kept for good.
//
//   koravelle_soak [frames]     (default 1000000, 60 to a second of game time)

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/ZoneBot.h"
#include "game/core/ActivityManager.h"
#include "game/core/PlayerPrefsManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kScene = "Game Play";
/// Seconds the loaded level may go without a mission before the run starts again at level 0.
constexpr float kIdleBeforeRestart = 3.0f;
/// Frames of the windows before the middle and the end, and how often they are sampled.
constexpr std::uint64_t kWindowFrames = 6000;
constexpr std::uint64_t kWindowSampleEvery = 30;
/// Growth allowed between the middle and the end: a fixed slack for allocator and page noise,
/// plus a share of what is in use.
constexpr double kHeapSlackBytes = 64.0 * 1024.0;
constexpr double kHeapShare = 0.005;
constexpr double kResidentSlackBytes = 512.0 * 1024.0;
constexpr double kResidentShare = 0.01;
/// A run this long (ten minutes of game time) gets through the levels at least once.
constexpr std::uint64_t kFramesForARound = 36000;

struct MemorySample {
    std::uint64_t frame = 0;
    double residentBytes = 0.0;
    double heapBytes = 0.0;

    /// Keeps the lower of each figure; the frame becomes the later one.
    void KeepLowest(const MemorySample& other) {
        if (frame == 0) {
            *this = other;
            return;
        }
        frame = std::max(frame, other.frame);
        residentBytes = std::min(residentBytes, other.residentBytes);
        heapBytes = std::min(heapBytes, other.heapBytes);
    }
};

MemorySample Measure(std::uint64_t frame) {
    MemorySample sample;
    sample.frame = frame;
    // statm: total program size, then the resident set, both in pages.
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    if (statm >> size >> resident) {
        sample.residentBytes =
            static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
    }
    // Blocks in use in every arena, and the large ones the allocator maps on their own.
    const struct mallinfo2 heap = mallinfo2();
    sample.heapBytes = static_cast<double>(heap.uordblks + heap.hblkhd);
    return sample;
}

void Print(const char* label, const MemorySample& sample) {
    std::printf("%-7s frame %9llu: resident %8.2f MiB, heap in use %8.2f MiB\n", label,
                static_cast<unsigned long long>(sample.frame), sample.residentBytes / 1048576.0,
                sample.heapBytes / 1048576.0);
    std::fflush(stdout);
}

/// True when the loaded gameplay scene has a mission for the stored current level.
bool LevelHasMission() {
    const game::ActivityManager* activities = game::ActivityManager::Instance();
    if (activities == nullptr) {
        return false;
    }
    const int level = game::PlayerPrefsManager::CurrentLevel();
    for (const game::ActivityData& entry : activities->Activity) {
        if (entry.LevelIndex == level) {
            return true;
        }
    }
    return false;
}

/// Compares the end with the middle; prints the verdict and returns whether it passed.
bool Steady(const MemorySample& middle, const MemorySample& end) {
    const double heapGrowth = end.heapBytes - middle.heapBytes;
    const double residentGrowth = end.residentBytes - middle.residentBytes;
    const double heapAllowed = kHeapSlackBytes + kHeapShare * middle.heapBytes;
    const double residentAllowed = kResidentSlackBytes + kResidentShare * middle.residentBytes;
    std::printf(
        "From the middle to the end: heap %+.3f MiB (at most %.3f), resident %+.3f MiB "
        "(at most %.3f).\n",
        heapGrowth / 1048576.0, heapAllowed / 1048576.0, residentGrowth / 1048576.0,
        residentAllowed / 1048576.0);
    const bool steady = heapGrowth <= heapAllowed && residentGrowth <= residentAllowed;
    std::printf(steady ? "Memory is steady.\n" : "Memory keeps growing.\n");
    return steady;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t frames = 1000000;
    if (argc > 1) {
        char* end = nullptr;
        frames = std::strtoull(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || frames < 10) {
            std::fprintf(stderr, "usage: %s [frames, at least 10]\n", argv[0]);
            return 2;
        }
    }
    // Missions report their steps as info lines; hundreds of rounds of them say nothing here.
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);

    engine::WorldOptions options;
    options.dataFolder = std::filesystem::temp_directory_path() /
                         ("koravelle-soak-" + std::to_string(static_cast<long>(getpid())));
    int status = 0;
    {
        engine::World world(options);
        world.System<engine::Screen>().SetSize({1280.0f, 720.0f});
        game::PlayerPrefsManager::SetCurrentLevel(0);
        world.Scenes().LoadScene(kScene);
        game::ZoneBot bot(world);

        // Low-water marks of the windows that end at the middle and at the end.
        const std::uint64_t window = std::min(kWindowFrames, frames / 4);
        MemorySample middle;
        MemorySample end;
        float idle = 0.0f;
        int rounds = 0;
        for (std::uint64_t frame = 1; frame <= frames; ++frame) {
            bot.Step(kFrame);
            world.Tick(kFrame);
            world.Scenes().FinishPendingReads();
            // Past the last level the bot has nothing to do: start again from the first.
            idle = LevelHasMission() ? 0.0f : idle + kFrame;
            if (idle >= kIdleBeforeRestart) {
                idle = 0.0f;
                ++rounds;
                game::PlayerPrefsManager::SetCurrentLevel(0);
                world.Scenes().LoadScene(kScene);
            }

            if (frame == 1 || frame % (frames / 10) == 0) {
                Print(frame == 1 ? "start" : "", Measure(frame));
            }
            const bool sampled =
                frame % kWindowSampleEvery == 0 || frame == frames / 2 || frame == frames;
            if (sampled && frame <= frames / 2 && frame + window > frames / 2) {
                middle.KeepLowest(Measure(frame));
            } else if (sampled && frame + window > frames) {
                end.KeepLowest(Measure(frame));
            }
        }
        Print("middle", middle);
        Print("end", end);
        std::printf(
            "The lowest figures of the %llu frames up to each. %d rounds of the levels "
            "played.\n",
            static_cast<unsigned long long>(window), rounds);
        status = Steady(middle, end) ? 0 : 1;
        if (rounds == 0 && frames >= kFramesForARound) {
            std::printf("The bot never got through the levels, so the run shows nothing.\n");
            status = 1;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(options.dataFolder, ignored);
    return status;
}
