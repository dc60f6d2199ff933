// A long headless run in which the bot plays the sample levels over and over, watching the
// process's memory. It prints the resident set and the heap in use at the start, every tenth of
// the run, the middle and the end, and fails when memory still grows between the middle and the
// end by more than a small tolerance: by then every scene, level and panel has been through
// hundreds of times, so what is still growing is a leak.
//
//   koravelle_soak [frames]     (default 1000000, 60 to a second of game time)

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Screen.h"
#include "game/bot/ZoneBot.h"
#include "game/core/ActivityManager.h"
#include "game/core/PlayerPrefsManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kScene = "Game Play";
/// Seconds the loaded level may go without a mission before the run starts again at level 0.
constexpr float kIdleBeforeRestart = 3.0f;
/// Growth allowed between the middle and the end: a fixed slack for allocator and page-cache
/// noise, plus a share of what is in use.
constexpr double kSlackBytes = 1024.0 * 1024.0;
constexpr double kHeapShare = 0.01;
constexpr double kResidentShare = 0.02;
/// A run this long (ten minutes of game time) gets through the levels at least once.
constexpr std::uint64_t kFramesForARound = 36000;

struct MemorySample {
    std::uint64_t frame = 0;
    double residentBytes = 0.0;
    double heapBytes = 0.0;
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
    const double heapAllowed = kSlackBytes + kHeapShare * middle.heapBytes;
    const double residentAllowed = kSlackBytes + kResidentShare * middle.residentBytes;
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
        world.scenes().LoadScene(kScene);
        game::ZoneBot bot(world);

        MemorySample middle;
        float idle = 0.0f;
        int rounds = 0;
        for (std::uint64_t frame = 1; frame <= frames; ++frame) {
            bot.Step(kFrame);
            world.Tick(kFrame);
            world.scenes().FinishPendingReads();
            // Past the last level the bot has nothing to do: start again from the first.
            idle = LevelHasMission() ? 0.0f : idle + kFrame;
            if (idle >= kIdleBeforeRestart) {
                idle = 0.0f;
                ++rounds;
                game::PlayerPrefsManager::SetCurrentLevel(0);
                world.scenes().LoadScene(kScene);
            }
            if (frame == 1) {
                Print("start", Measure(frame));
            } else if (frame == frames / 2) {
                middle = Measure(frame);
                Print("middle", middle);
            } else if (frame == frames) {
                const MemorySample end = Measure(frame);
                Print("end", end);
                std::printf("%d rounds of the levels played.\n", rounds);
                status = Steady(middle, end) ? 0 : 1;
                if (rounds == 0 && frames >= kFramesForARound) {
                    std::printf(
                        "The bot never got through the levels, so the run shows nothing.\n");
                    status = 1;
                }
            } else if (frame % (frames / 10) == 0) {
                Print("", Measure(frame));
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(options.dataFolder, ignored);
    return status;
}
