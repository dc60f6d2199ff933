// The Koravelle program. Until the window arrives it runs the game headless: it loads a scene,
// plays it for a number of frames of fixed length and prints what happens.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/Settings.h"
#include "game/core/PlayerPrefsManager.h"

int main(int argc, char** argv) {
    CLI::App app{"Koravelle: a third-person life-simulation game."};
    std::string scene = "Game Play";
    int level = -1;
    int frames = 600;
    std::string dataDir;
    std::uint64_t seed = 0;
    bool headless = true;
    app.add_option("scene", scene, "Scene to start in")->capture_default_str();
    app.add_option("--level", level, "Level to play (stored as the current level)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--frames", frames, "Frames to run, 60 to a second of game time")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--data-dir", dataDir, "Folder for settings and saves (default: user data)");
    app.add_option("--seed", seed, "Seed of the random source");
    app.add_flag("--headless", headless, "Run without a window (the only mode so far)");
    CLI11_PARSE(app, argc, argv);

    engine::WorldOptions options;
    options.dataFolder = dataDir;
    if (seed != 0) {
        options.seed = seed;
    }
    engine::World world(options);
    if (level >= 0) {
        game::PlayerPrefsManager::SetCurrentLevel(level);
    }
    if (!world.scenes().HasScene(scene)) {
        engine::Log::Error("No scene named '" + scene + "'.");
        return 1;
    }
    engine::Log::Info("Starting '" + scene + "' at level " +
                      std::to_string(game::PlayerPrefsManager::CurrentLevel()) + ", settings in " +
                      world.settings().FilePath().string());
    world.scenes().LoadScene(scene);
    for (int i = 0; i < frames; ++i) {
        world.Tick(1.0f / 60.0f);
    }
    std::printf("After %.1f s of game time: current level %d, unlocked up to level %d.\n",
                frames / 60.0, game::PlayerPrefsManager::CurrentLevel(),
                game::PlayerPrefsManager::UnlockedLevel());
    return 0;
}
