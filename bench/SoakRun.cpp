// A long headless run in which the bot plays the sample levels over and over, watching the
// process's memory. The run is cut into ten tenths; in each it keeps the lowest heap in use and the
// lowest resident set it saw, and fails when the lowest figures of the last tenth are above those
// of the fifth by more than a small tolerance: by then every scene, level and panel has been
// through dozens of times, so what is still growing is kept for good.
//
// What is in use at one frame depends on where the round of levels stands (a scene loading, the
// navigation mesh being rebuilt, a panel open), so only the lowest figures of stretches that span
// several rounds can be compared. A tenth must hold at least two rounds for the run to be judged.
//
// The resident set is read right after the allocator has handed its free pages back to the
// system (malloc_trim): otherwise it counts the free memory the allocator keeps for later in each
// thread's arena, which comes and goes with the threads that built the last navigation mesh and is
// no leak. That costs a little, so it is read once every kTrimEvery frames; the heap every
// kSampleEvery.
//
//   koravelle_soak [frames]     (default 1000000, 60 to a second of game time)

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/ZoneBot.h"
#include "game/core/ActivityManager.h"
#include "game/core/PlayerPrefsManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kScene = "Game Play";
/// Seconds the loaded level may go without a mission before the run starts again at level 0.
constexpr float kIdleBeforeRestart = 3.0f;
constexpr int kTenths = 10;
/// How often the heap, and the resident set after trimming, are read.
constexpr std::uint64_t kSampleEvery = 30;
constexpr std::uint64_t kTrimEvery = 600;
/// Rounds of the levels each tenth must hold for its lowest figures to mean anything.
constexpr int kRoundsPerTenth = 2;
/// Growth allowed from the fifth tenth to the last: a fixed slack for the allocator's and the
/// system's page noise, plus a share of what is in use. Over the seventy rounds between them in a
/// run of a million frames, a leak of a kilobyte and a half a round goes beyond it.
constexpr double kHeapSlackBytes = 64.0 * 1024.0;
constexpr double kHeapShare = 0.005;
/// The resident set has a larger slack: even trimmed, it keeps the pages that a few live blocks
/// pin in each arena and the stacks of ended threads that the system library keeps for reuse.
constexpr double kResidentSlackBytes = 2.0 * 1024.0 * 1024.0;
constexpr double kResidentShare = 0.02;

struct MemorySample {
    double residentBytes = 0.0;
    double heapBytes = 0.0;
};

/// The lowest figures of one tenth of the run.
struct Tenth {
    double lowestHeap = std::numeric_limits<double>::infinity();
    double lowestResident = std::numeric_limits<double>::infinity();
    int rounds = 0;
};

MemorySample Measure() {
    MemorySample sample;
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

double Mib(double bytes) {
    return bytes / 1048576.0;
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

/// Compares the last tenth with the fifth; prints the verdict and returns whether it passed.
bool Steady(const Tenth& middle, const Tenth& end) {
    const double heapGrowth = end.lowestHeap - middle.lowestHeap;
    const double residentGrowth = end.lowestResident - middle.lowestResident;
    const double heapAllowed = kHeapSlackBytes + kHeapShare * middle.lowestHeap;
    const double residentAllowed = kResidentSlackBytes + kResidentShare * middle.lowestResident;
    std::printf(
        "From the fifth tenth to the last, the lowest heap %+.3f MiB (at most %.3f), the lowest "
        "resident set %+.3f MiB (at most %.3f).\n",
        Mib(heapGrowth), Mib(heapAllowed), Mib(residentGrowth), Mib(residentAllowed));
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

        std::array<Tenth, kTenths> tenths;
        const MemorySample first = Measure();
        std::printf("At the start: resident %8.2f MiB, heap in use %8.3f MiB\n",
                    Mib(first.residentBytes), Mib(first.heapBytes));
        std::printf("The lowest figures of each tenth (the resident set after trimming):\n");
        std::fflush(stdout);
        float idle = 0.0f;
        int rounds = 0;
        for (std::uint64_t frame = 1; frame <= frames; ++frame) {
            bot.Step(kFrame);
            world.Tick(kFrame);
            // As in every headless run, what the worker threads read or build is in by the next
            // frame, so that where the heap stands at a frame of a round does not depend on the
            // machine's load.
            world.Scenes().FinishPendingReads();
            engine::NavMesh::WaitUntilReady();
            // Past the last level the bot has nothing to do: start again from the first.
            idle = LevelHasMission() ? 0.0f : idle + kFrame;
            const std::uint64_t index = (frame - 1) * kTenths / frames;
            Tenth& tenth = tenths[index];
            if (idle >= kIdleBeforeRestart) {
                idle = 0.0f;
                ++rounds;
                ++tenth.rounds;
                game::PlayerPrefsManager::SetCurrentLevel(0);
                world.Scenes().LoadScene(kScene);
            }
            if (frame % kSampleEvery == 0) {
                if (frame % kTrimEvery == 0) {
                    malloc_trim(0);
                }
                const MemorySample sample = Measure();
                tenth.lowestHeap = std::min(tenth.lowestHeap, sample.heapBytes);
                if (frame % kTrimEvery == 0) {
                    tenth.lowestResident = std::min(tenth.lowestResident, sample.residentBytes);
                }
            }
            if (frame == frames || frame * kTenths / frames != index) {
                std::printf(
                    "  to frame %9llu: resident %8.2f MiB, heap in use %8.3f MiB, %3d rounds\n",
                    static_cast<unsigned long long>(frame), Mib(tenth.lowestResident),
                    Mib(tenth.lowestHeap), tenth.rounds);
                std::fflush(stdout);
            }
        }
        const bool judged = std::all_of(tenths.begin(), tenths.end(), [](const Tenth& tenth) {
            return tenth.rounds >= kRoundsPerTenth && std::isfinite(tenth.lowestResident);
        });
        std::printf("%d rounds of the levels played.\n", rounds);
        if (judged) {
            status = Steady(tenths[kTenths / 2 - 1], tenths[kTenths - 1]) ? 0 : 1;
        } else {
            std::printf(
                "A tenth of the run held fewer than %d rounds of the levels, so the run shows "
                "nothing: give it more frames.\n",
                kRoundsPerTenth);
            status = 1;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(options.dataFolder, ignored);
    return status;
}
