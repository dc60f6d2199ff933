// The Koravelle program. With a display it opens the window and plays the game in real time;
// headless (no display, or --headless) it plays a number of frames of fixed length and prints
// what happens. --screenshot renders one frame of a run to a PNG file (it needs a display, which
// may be a virtual one).

#include <CLI/CLI.hpp>

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "engine/audio/AudioSystem.h"
#include "engine/core/LoadBudget.h"
#include "engine/core/Log.h"
#include "engine/core/ParseFloat.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/navigation/NavMesh.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/AdaptiveQuality.h"
#include "engine/render/RenderScene.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/LinkOpener.h"
#include "engine/settings/Settings.h"
#include "engine/tools/Inspector.h"
#ifndef __EMSCRIPTEN__
#include "engine/tools/InspectorOverlay.h"
#endif
#include "engine/ui/Font.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UiDrawList.h"
#include "game/bot/PlayThrough.h"
#include "game/bot/ZoneBot.h"
#ifdef __EMSCRIPTEN__
#include "engine/cameras/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#endif
#include "game/core/PlayerPrefsManager.h"

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
/// The most frames the bot's run through the whole game may take: an hour of game time.
constexpr int kWholeGameFrames = 60 * 60 * 60;

struct Options {
    /// The first scene; the game's front end starts with the splash.
    std::string scene = "Splash";
    int level = -1;
    std::optional<int> frames;
    std::string dataDir;
    std::string contentDir;
    std::uint64_t seed = 0;
    bool headless = false;
    bool fullscreen = false;
    bool inspector = false;
    bool bot = false;
    std::string screenshot;
    int atFrame = 1;
    int width = 1280;
    int height = 720;
    /// The scene's resolution scale; 0 chooses it from the frame times on software renderers.
    float renderScale = 0.0f;
};

/// Accepts an option's text only when it is a whole number from `low` to `high`; `allowed` says
/// what is allowed, in words, in the one-line message otherwise.
CLI::Validator WholeNumber(long long low, long long high, const std::string& allowed) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            long long value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (error != std::errc() || stop != end || value < low || value > high) {
                return "expected " + allowed + ", got '" + text + "'";
            }
            return {};
        },
        std::to_string(low) + " to " + std::to_string(high));
}

/// Accepts a number from `low` to `high`; "nan" and "inf" are not numbers here.
CLI::Validator Fraction(float low, float high, const std::string& allowed,
                        const std::string& range) {
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            float value = 0.0f;
            if (!engine::ParseFloat(text, value) || !std::isfinite(value) || value < low ||
                value > high) {
                return "expected " + allowed + ", got '" + text + "'";
            }
            return {};
        },
        range);
}

/// Refuses an empty path, which would otherwise read as "not given".
const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string {
        return text.empty() ? std::string("expected a path, got an empty one") : std::string();
    },
    "");

const CLI::Validator kExistingFolder(
    [](std::string& text) -> std::string {
        std::error_code error;
        return std::filesystem::is_directory(text, error)
                   ? std::string()
                   : "expected a folder, but '" + text + "' is not one";
    },
    "");

/// Refuses a screenshot path that cannot be written, before anything is rendered: the file is
/// opened for writing (and removed again when it was not there before).
const CLI::Validator kWritableFile(
    [](std::string& text) -> std::string {
        std::error_code error;
        const bool existed = std::filesystem::symlink_status(text, error).type() !=
                             std::filesystem::file_type::not_found;
        if (existed && !std::filesystem::is_regular_file(text, error)) {
            return "cannot write '" + text + "': it is not a regular file";
        }
        // Non-blocking, so that nothing put in the file's place meanwhile can stall the start.
        const int fd = ::open(text.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            return "cannot write '" + text + "': " + std::strerror(errno);
        }
        ::close(fd);
        if (!existed) {
            ::unlink(text.c_str());
        }
        return {};
    },
    "");

bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return false;
    }
    try {
        size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        if (used != x) {
            return false;
        }
        height = std::stoi(text.substr(x + 1), &used);
        return used == text.size() - x - 1 && width > 0 && height > 0 && width <= 16384 &&
               height <= 16384;
    } catch (const std::exception&) {
        return false;
    }
}

/// The HUD's typefaces, loaded once; without the regular one the HUD is drawn without text.
struct HudFonts {
    std::shared_ptr<engine::Font> regular;
    std::shared_ptr<engine::Font> bold;

    static HudFonts Load() {
        HudFonts fonts;
        fonts.regular = engine::Font::Load(engine::Font::DefaultPath(false), 32.0f);
        if (fonts.regular == nullptr) {
            engine::Log::Warning("The HUD is drawn without text, as its font did not load.");
            return fonts;
        }
        fonts.bold = engine::Font::Load(engine::Font::DefaultPath(true), 32.0f);
        return fonts;
    }
};

/// The 3D scene, then the HUD over it, into the renderer's offscreen target.
void RenderGame(engine::World& world, engine::GlRenderer& renderer, const HudFonts& fonts) {
    renderer.Render(world.System<engine::RenderScene>().Collect());
    const engine::Vec2 screen = world.System<engine::Screen>().Size();
    renderer.RenderUi(engine::BuildUiDrawList(world, screen, fonts.regular.get(), fonts.bold.get()),
                      screen);
}

/// What the player has reached, after `game time` of the world's own clock: the time the game
/// ran at its time scale, so paused and slowed frames count for what they were.
void PrintProgress(int frames) {
    std::printf(
        "After %d frames and %.1f s of game time: current level %d, unlocked up to level "
        "%d.\n",
        frames, engine::Time::time(), game::PlayerPrefsManager::CurrentLevel(),
        game::PlayerPrefsManager::UnlockedLevel());
}

/// Once the start scene has had its turn to load (its load is over): false, with the reason
/// in the log, when it did not (a broken scene file names itself and the place just before).
bool Started(engine::World& world, const std::string& scene) {
    if (world.Scenes().GetSceneByName(scene) != nullptr) {
        return true;
    }
    engine::Log::Error("The game cannot start: scene '" + scene + "' did not load.");
    return false;
}

/// The steps in which the ways of running differ; the loop in RunFrames is the same for all.
struct FrameSteps {
    /// Frames to run; none: until the window is closed.
    std::optional<int> frames;
    /// Fixed frames of kFixedFrame, each waiting for the scene reads and navigation builds it
    /// started in the background, so that a run shows the same on every machine. Otherwise the
    /// frames follow real time.
    bool fixed = true;
    /// Before each frame: window events; true when the window was closed.
    std::function<bool()> pumpEvents;
    /// After each frame (its number, from 1): drawing; false ends the run with status 1.
    std::function<bool(int)> afterFrame;
    /// After each frame: true ends the run there, with status 0.
    std::function<bool()> done;
};

/// A run of frames: events, the bot, the frame, the background work it waits for and the
/// drawing, in that order, one frame a Step.
class FrameRun {
public:
    FrameRun(engine::World& world, const std::string& scene, game::ZoneBot* bot,
             const FrameSteps& steps)
        : world_(world), scene_(scene), bot_(bot), steps_(steps) {
        if (!steps_.fixed) {
            realTime_.emplace(world_);
        }
    }

    /// Runs one frame; the program's exit status once the run is over.
    std::optional<int> Step() {
        if ((steps_.frames && frame_ >= *steps_.frames) ||
            (steps_.pumpEvents && steps_.pumpEvents())) {
            PrintProgress(frame_);
            return 0;
        }
        if (bot_ != nullptr) {
            // In real time the bot plans with the length of the frame before.
            bot_->Step(steps_.fixed ? kFixedFrame : engine::Time::deltaTime());
        }
        if (realTime_) {
            realTime_->RunFrame();
        } else {
            world_.Tick(kFixedFrame);
        }
        ++frame_;
        // The start scene is in place after the first frame, or, when loads run in slices,
        // after the frames its load takes: the run fails only once no load is left to wait for.
        started_ = started_ || world_.Scenes().GetSceneByName(scene_) != nullptr;
        if (!started_ && !world_.Scenes().Loading() && !Started(world_, scene_)) {
            return 1;
        }
        if (steps_.fixed) {
            world_.Scenes().FinishPendingReads();
            engine::NavMesh::WaitUntilReady();
        }
        if (steps_.afterFrame && !steps_.afterFrame(frame_)) {
            return 1;
        }
        if (steps_.done && steps_.done()) {
            PrintProgress(frame_);
            return 0;
        }
        return std::nullopt;
    }

    int Frames() const { return frame_; }

private:
    engine::World& world_;
    std::string scene_;
    game::ZoneBot* bot_;
    FrameSteps steps_;
    std::optional<engine::FrameLoop> realTime_;
    int frame_ = 0;
    bool started_ = false;
};

/// The program's frame loop, for the ways of running that own the thread. Returns the program's
/// exit status.
int RunFrames(engine::World& world, const std::string& scene, game::ZoneBot* bot,
              const FrameSteps& steps) {
    FrameRun run(world, scene, bot, steps);
    for (;;) {
        if (const std::optional<int> status = run.Step()) {
            return *status;
        }
    }
}

/// Fixed-length frames without a window, the same on every machine. The bot started at the
/// splash with no number of frames given plays the whole game, up to the level that "Next"
/// leads to after the last one.
int RunHeadless(engine::World& world, const Options& options, game::ZoneBot* bot,
                const game::PlayThrough* playThrough) {
    FrameSteps steps;
    const bool wholeGame =
        playThrough != nullptr && !options.frames && options.level < 0 && options.scene == "Splash";
    steps.frames = options.frames.value_or(wholeGame ? kWholeGameFrames : 600);
    if (wholeGame) {
        steps.done = [playThrough] { return playThrough->Through(); };
    }
    const int status = RunFrames(world, options.scene, bot, steps);
    if (status == 0 && wholeGame && !playThrough->Through()) {
        engine::Log::Error("The bot did not get through the whole game in an hour of game time.");
        return 1;
    }
    return status;
}

/// Fixed-length frames, rendered offscreen; frame `atFrame` is written to the screenshot file.
int RunScreenshot(engine::World& world, const Options& options, game::ZoneBot* bot,
                  engine::Window& window, engine::GlRenderer& renderer, const HudFonts& fonts) {
    FrameSteps steps;
    steps.frames = options.frames.value_or(options.atFrame);
    steps.pumpEvents = [&world, &window] {
        window.PumpEvents(world);
        return false;  // the hidden window is not closed by anyone
    };
    steps.afterFrame = [&](int frame) {
        if (frame != options.atFrame) {
            return true;
        }
        RenderGame(world, renderer, fonts);
        if (auto written = renderer.ReadPixels().WritePng(options.screenshot); !written) {
            engine::Log::Error(written.Error());
            return false;
        }
        engine::Log::Info("Wrote frame " + std::to_string(frame) + " to " + options.screenshot);
        return true;
    };
    return RunFrames(world, options.scene, bot, steps);
}

#ifdef __EMSCRIPTEN__
/// What the page's frame callback needs; lives as long as the page.
struct PageRun {
    engine::World* world = nullptr;
    std::unique_ptr<FrameRun> run;
    std::function<void(int)> finish;
    int currentLevel = -1;
    int unlockedLevel = -1;
    std::string activeScene;
    std::uint64_t sceneSet = 0;
    int navigationBuilds = 0;
};

/// The page's run, once it has started; read by koravelle_page_state.
PageRun* runningPage = nullptr;

/// One frame of the page, called by the browser when the display wants the next one; control
/// goes back to the browser after every frame. The progress line is printed whenever the
/// current or unlocked level changes, and the time since the page opened at the first frame of
/// each scene made active, so that the page's console follows the player.
void PageFrame(void* context) {
    auto& page = *static_cast<PageRun*>(context);
    const std::optional<int> status = page.run->Step();
    if (const engine::Scene* active = page.world->Scenes().ActiveScene();
        active != nullptr && active->name() != page.activeScene) {
        page.activeScene = active->name();
        std::printf("First frame of '%s' at %.0f ms after the page opened.\n",
                    page.activeScene.c_str(), emscripten_get_now());
    }
    // When each load is in place, for those who measure the page's loads.
    if (const std::uint64_t set = page.world->Scenes().SceneSetVersion(); set != page.sceneSet) {
        page.sceneSet = set;
        std::string names;
        for (const engine::Scene* scene : page.world->Scenes().LoadedScenes()) {
            names += (names.empty() ? "'" : ", '") + scene->name() + "'";
        }
        std::printf("Scenes in place: %s at %.0f ms after the page opened.\n", names.c_str(),
                    emscripten_get_now());
    }
    if (const auto* navigation = page.world->FindSystem<engine::NavMeshSystem>();
        navigation != nullptr && navigation->BuildsInstalled() != page.navigationBuilds) {
        page.navigationBuilds = navigation->BuildsInstalled();
        const engine::NavMeshSystem::TileCounts tiles = navigation->TilesInPlace();
        std::printf(
            "Navigation mesh %d in place at %.0f ms after the page opened: %d tiles from "
            "baked files, %d built.\n",
            page.navigationBuilds, emscripten_get_now(), tiles.baked, tiles.built);
    }
    const int current = game::PlayerPrefsManager::CurrentLevel();
    const int unlocked = game::PlayerPrefsManager::UnlockedLevel();
    if (current != page.currentLevel || unlocked != page.unlockedLevel) {
        page.currentLevel = current;
        page.unlockedLevel = unlocked;
        PrintProgress(page.run->Frames());
    }
    if (status) {
        emscripten_cancel_main_loop();
        page.finish(*status);
    }
}
#endif

/// Real time in the window until it is closed (or the frames given have run). In the browser the
/// page calls each frame and this returns only when the run is over.
int RunWindowed(engine::World& world, const Options& options, game::ZoneBot* bot,
                engine::Window& window, engine::GlRenderer& renderer, const HudFonts& fonts) {
#ifndef __EMSCRIPTEN__
    auto& inspector = world.System<engine::Inspector>();
    engine::InspectorOverlay overlay(window.NativeWindow(), window.GlContext());
    if (options.inspector && !inspector.Visible()) {
        inspector.Toggle();
    }
    window.SetEventFilter([&overlay, &inspector](const SDL_Event& event) {
        return overlay.ProcessEvent(event, inspector);
    });
#endif
    // Sound goes to the audio device, opened on a worker thread while the first frames play in
    // silence; without one the game plays on in silence (a warning says so).
    auto& audio = world.System<engine::AudioSystem>();
    audio.OpenDevice();
    // Frames go straight into the window's back buffer.
    renderer.DrawToWindow(true);
    // Software rendering fills pixels on the processor: there the shadow work, and then the
    // scene's resolution, follow the frame times, and the HUD stays sharp.
    const float targetRate = engine::Time::targetFrameRate() > 0
                                 ? static_cast<float>(engine::Time::targetFrameRate())
                                 : 60.0f;
    // It goes by the time a frame's drawing takes, without a glFinish after it, which would
    // stall the rasteriser, or a browser's GPU, every frame. On the desktop that is the time up
    // to the end of the swap, which waits for a software rasteriser to finish the frame anyway.
    // A page's swap returns at once, so there it is the time from one frame to the next; the
    // browser paces frames to its display, so that an interval never reads below one period:
    // only frames a quarter over it count as slow.
#ifdef __EMSCRIPTEN__
    constexpr bool kByInterval = true;
    constexpr float kSlack = 1.25f;
#else
    constexpr bool kByInterval = false;
    constexpr float kSlack = 1.0f;
#endif
    std::optional<engine::AdaptiveQuality> scaler;
    if (options.renderScale > 0.0f) {
        renderer.SetResolutionScale(options.renderScale);
    } else if (renderer.IsSoftware()) {
        scaler.emplace(kSlack / targetRate);
        engine::Log::Info(
            "Software rendering: the shadows and the scene's resolution adapt to the frame rate.");
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    int framesRun = 0;
    Clock::time_point lastFrame{};
    FrameSteps steps;
    steps.frames = options.frames;
    steps.fixed = false;
    steps.pumpEvents = [&world, &window] { return window.PumpEvents(world).quit; };
    steps.afterFrame = [&](int frame) {
        framesRun = frame;
        const Clock::time_point drawStart = Clock::now();
        RenderGame(world, renderer, fonts);
        const engine::Vec2 size = window.DrawableSize();
        renderer.Present(static_cast<int>(size.x), static_cast<int>(size.y));
#ifndef __EMSCRIPTEN__
        overlay.Draw(inspector);  // F1 shows the developer overlay over the game
#endif
        window.SwapBuffers();
        if (scaler) {
            const Clock::time_point from = kByInterval ? lastFrame : drawStart;
            const Clock::time_point to = kByInterval ? drawStart : Clock::now();
            if (from != Clock::time_point{}) {
                scaler->Update(std::chrono::duration<float>(to - from).count());
                renderer.SetShadowQuality(scaler->Shadows());
                renderer.SetResolutionScale(scaler->ResolutionScale());
            }
            lastFrame = drawStart;
        }
        return true;
    };
    const auto finish = [&](int status) {
        // SDL starts and ends its parts one at a time: the device is done opening before the
        // window closes.
        audio.WaitForDevice();
#ifndef __EMSCRIPTEN__
        window.SetEventFilter({});
#endif
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        if (status == 0 && framesRun > 0 && seconds > 0.0) {
            const engine::ShadowQuality& shadows = renderer.CurrentShadowQuality();
            const std::string shadowText =
                shadows.on ? std::string(shadows.soft ? "soft" : "hard") + " shadows to " +
                                 std::to_string(static_cast<int>(shadows.distance)) + " m in a " +
                                 std::to_string(shadows.mapSize) + "-texel map"
                           : "no shadows";
            std::printf(
                "%d frames in %.1f s of real time: %.1f frames per second, the scene at %.0f %% "
                "of the window's resolution with %s at the end.\n",
                framesRun, seconds, framesRun / seconds, renderer.ResolutionScale() * 100.0f,
                shadowText.c_str());
        }
        return status;
    };
#ifdef __EMSCRIPTEN__
    // The page keeps everything above alive: with simulate_infinite_loop the call does not
    // return, and nothing on this stack is destroyed while the page runs.
    PageRun page;
    page.world = &world;
    page.run = std::make_unique<FrameRun>(world, options.scene, bot, steps);
    page.finish = finish;
    runningPage = &page;
    // Marks the end of the page's start on its timeline: what runs after it are frames.
    EM_ASM(performance.mark("koravelle-frames"));
    emscripten_set_main_loop_arg(&PageFrame, &page, 0, true);
    return 0;
#else
    return finish(RunFrames(world, options.scene, bot, steps));
#endif
}

#ifdef KORAVELLE_CONTENT_FROM_PROGRAM
// A build that installs no tree of its own (such as one whose content is packaged at a fixed
// place) defines no path from the program to its content, and uses the engine's content folder.

/// The folders the game's content is looked for in when --content-dir names none, in order:
/// `content` beside the program (an unpacked archive, and the build tree, where the build links
/// the sources' content there), then the game's data folder of the prefix the program is
/// installed under. Both are found from where the program lies, never from the working folder.
std::vector<std::filesystem::path> ContentCandidates() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const std::filesystem::path folder = program.parent_path();
    return {folder / "content", (folder / KORAVELLE_CONTENT_FROM_PROGRAM).lexically_normal()};
}

/// The first of the candidates that holds the game's scenes; empty when none does, after saying
/// on the standard error where it looked.
std::filesystem::path FindContent(const std::vector<std::filesystem::path>& candidates) {
    for (const std::filesystem::path& folder : candidates) {
        std::error_code error;
        if (std::filesystem::is_directory(folder / "scenes", error)) {
            return folder;
        }
    }
    std::string looked;
    for (const std::filesystem::path& folder : candidates) {
        looked += (looked.empty() ? "" : ", ") + folder.string();
    }
    std::fprintf(
        stderr,
        "The game's content was not found: looked in %s. --content-dir names the folder "
        "that holds it.\n",
        looked.empty() ? "no folder, as the program's own place is unknown" : looked.c_str());
    return {};
}
#endif

/// Reads the command line into `options`; the exit status when the program ends here (--help,
/// or an option that cannot work, refused with one line saying what is allowed).
std::optional<int> ParseOptions(int argc, char** argv, Options& options) {
    CLI::App app{"Koravelle: a third-person life-simulation game."};
    const char* display = std::getenv("DISPLAY");
    options.headless = display == nullptr || *display == '\0';
    std::string size = "1280x720";
    int frames = 0;
    auto* sceneOption =
        app.add_option("scene", options.scene,
                       "Scene to start in (with --level and no scene: \"Game Play\")")
            ->capture_default_str();
    const std::string frameCount = "a whole number of frames from 1 to " + std::to_string(INT_MAX);
    app.add_option("--level", options.level, "Level to play (stored as the current level)")
        ->check(WholeNumber(
            0, game::PlayerPrefsManager::totallevels,
            "a level from 0 to " + std::to_string(game::PlayerPrefsManager::totallevels)));
    auto* framesOption =
        app.add_option("--frames", frames,
                       "Frames to run, 60 to a second of game time (headless default: 600; "
                       "windowed: until the window is closed)")
            ->check(WholeNumber(1, INT_MAX, frameCount));
    app.add_option("--data-dir", options.dataDir,
                   "Folder for settings and saves (default: user data)")
        ->check(kNotEmpty);
    app.add_option("--content-dir", options.contentDir,
                   "Folder of scenes, assets and animations (default: the game's own, found "
                   "from where the program lies)")
        ->check(kNotEmpty)
        ->check(kExistingFolder);
    app.add_option("--seed", options.seed, "Seed of the random source");
    app.add_flag("--headless,!--windowed", options.headless,
                 "Run without a window (the default when there is no DISPLAY)");
    app.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
    app.add_flag("--bot", options.bot,
                 "Let the bot play: it goes through the menus to the highest open level, walks "
                 "to each mission's marked zone and presses Next, and the game time each level "
                 "took is printed; headless from the splash without --frames it plays the whole "
                 "game, to the level that Next leads to after the last one");
    app.add_flag("--inspector", options.inspector,
                 "Open the developer overlay at start (F1 shows and hides it)");
    app.add_option("--size", size, "Window and screenshot size, WIDTHxHEIGHT")
        ->capture_default_str();
    app.add_option("--render-scale", options.renderScale,
                   "Draw the scene at this share of the window's resolution (0.25 to 1); by "
                   "default it adapts to the frame rate on software rendering")
        ->check(Fraction(0.25f, 1.0f, "a number from 0.25 to 1", "0.25 to 1"));
    app.add_option("--screenshot", options.screenshot,
                   "Write one rendered frame to this PNG file, then exit (needs a display)")
        ->check(kNotEmpty)
        ->check(kWritableFile);
    app.add_option("--at-frame", options.atFrame, "The frame --screenshot writes")
        ->capture_default_str()
        ->check(WholeNumber(1, INT_MAX, frameCount));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) {
            return app.exit(e);  // --help
        }
        // One line that names the option and what it allows; usage errors exit with 2.
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    if (!ParseSize(size, options.width, options.height)) {
        std::fprintf(stderr, "--size: expected WIDTHxHEIGHT such as 1280x720, got '%s'\n",
                     size.c_str());
        return 2;
    }
    if (framesOption->count() > 0) {
        options.frames = frames;
    }
    // A level asked for is played at once, past the front end.
    if (options.level >= 0 && sceneOption->count() == 0) {
        options.scene = "Game Play";
    }
    if (!options.screenshot.empty() && options.frames && *options.frames < options.atFrame) {
        std::fprintf(stderr, "--at-frame %d is after the last of the %d frames\n", options.atFrame,
                     *options.frames);
        return 2;
    }
#ifdef KORAVELLE_CONTENT_FROM_PROGRAM
    if (options.contentDir.empty()) {
        options.contentDir = FindContent(ContentCandidates()).string();
        if (options.contentDir.empty()) {
            return 2;
        }
    }
#endif
    return std::nullopt;
}

/// Makes the world, loads the start scene and runs it in the way the options ask for.
int Play(const Options& options) {
    engine::WorldOptions worldOptions;
    worldOptions.dataFolder = options.dataDir;
    worldOptions.contentFolder = options.contentDir;
    if (options.seed != 0) {
        worldOptions.seed = options.seed;
    }
    engine::World world(worldOptions);
    world.System<engine::Screen>().SetSize(
        engine::Vec2(static_cast<float>(options.width), static_cast<float>(options.height)));
    if (options.level >= 0) {
        game::PlayerPrefsManager::SetCurrentLevel(options.level);
    }
    if (!world.Scenes().HasScene(options.scene)) {
        engine::Log::Error("No scene named '" + options.scene + "'.");
        return 1;
    }
    engine::Log::Info("Starting '" + options.scene + "' at level " +
                      std::to_string(game::PlayerPrefsManager::CurrentLevel()) + ", settings in " +
                      world.Settings().FilePath().string());
#ifdef __EMSCRIPTEN__
    // The page has one thread: loads run in slices (LoadBudget), each ending after 8 ms so that
    // a frame with its drawing still fits in about one display refresh.
    world.System<engine::LoadBudget>().SetLimits({1 << 20, 0.008});
#endif
    world.Scenes().LoadScene(options.scene);
    // With --bot, the bot sets the input before every frame in whichever way the game runs,
    // and the game time each level took is printed at the end.
    std::optional<game::ZoneBot> botStorage;
    std::optional<game::PlayThrough> playThrough;
    if (options.bot) {
        botStorage.emplace(world);
        playThrough.emplace();
    }
    game::ZoneBot* const bot = botStorage ? &*botStorage : nullptr;
    struct PrintLevelTimes {
        const std::optional<game::PlayThrough>& playThrough;
        ~PrintLevelTimes() {
            if (playThrough) {
                std::fputs(playThrough->Report().c_str(), stdout);
            }
        }
    } printLevelTimes{playThrough};

    if (options.headless && options.screenshot.empty()) {
        return RunHeadless(world, options, bot, playThrough ? &*playThrough : nullptr);
    }
    engine::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    windowOptions.fullscreen = options.fullscreen;
    // A screenshot is drawn offscreen, so its window need not be seen.
    windowOptions.hidden = !options.screenshot.empty() || options.headless;
    auto opened = engine::Window::Create(windowOptions);
    if (!opened) {
        engine::Log::Error(opened.Error());
        return 1;
    }
    std::unique_ptr<engine::Window> window = std::move(opened).Value();
    auto made = engine::GlRenderer::Create();
    if (!made) {
        engine::Log::Error(made.Error());
        return 1;
    }
    std::unique_ptr<engine::GlRenderer> renderer = std::move(made).Value();
    const HudFonts fonts = HudFonts::Load();
    if (!options.screenshot.empty()) {
        if (options.renderScale > 0.0f) {
            renderer->SetResolutionScale(options.renderScale);
        }
        return RunScreenshot(world, options, bot, *window, *renderer, fonts);
    }
    world.System<engine::Screen>().SetSize(window->DrawableSize());
    // Store and web links open in the browser only for a player at the window, never for the bot.
    engine::LinkOpener::SetLaunching(bot == nullptr);
    return RunWindowed(world, options, bot, *window, *renderer, fonts);
}

}  // namespace

#ifdef __EMSCRIPTEN__
namespace {

// The page address's query ("?bot=1&level=2"), as the browser decoded it into pairs, one
// "name=value" a line.
// clang-format off
EM_JS(char*, PageParameters, (), {
    // Line breaks are written as character codes: this text is kept in the module as a string.
    const lineBreak = String.fromCharCode(10);
    let text = "";
    new URLSearchParams(location.search).forEach((value, name) => {
        text += name + "=" + value.split(lineBreak).join(" ") + lineBreak;
    });
    return stringToNewUTF8(text);
});
// clang-format on

/// The page's parameters as the command line it stands for: the page always plays in its
/// canvas and keeps settings and saves in the page's stored folder. `bot=1` is --bot; `scene`
/// is the scene to start in; `level`, `frames`, `seed` and `render-scale` are the options of
/// those names. Others are ignored.
std::vector<std::string> PageArguments() {
    std::vector<std::string> arguments{"koravelle", "--windowed", "--data-dir", "/koravelle-data"};
    char* text = PageParameters();
    std::string pairs(text);
    std::free(text);
    std::string scene;
    std::size_t start = 0;
    while (start < pairs.size()) {
        const std::size_t end = pairs.find('\n', start);
        const std::string pair = pairs.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = pair.find('=');
        const std::string name = pair.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
        if (name == "bot") {
            if (value == "1") {
                arguments.push_back("--bot");
            }
        } else if (name == "scene") {
            scene = value;
        } else if (name == "level" || name == "frames" || name == "seed" ||
                   name == "render-scale") {
            arguments.push_back("--" + name);
            arguments.push_back(value);
        }
    }
    if (!scene.empty()) {
        // After "--", so that no scene name is read as an option.
        arguments.push_back("--");
        arguments.push_back(scene);
    }
    return arguments;
}

}  // namespace

/// The game's state for the page's own scripts (the browser test reads it), as JSON: the frames
/// run, the screen's size in drawable pixels ("screen"), the player's position ("player": [x, y,
/// z], null without one), the main camera's forward direction ("camera") and the on-screen
/// joystick's rectangle in the page's CSS pixels
/// ("joystick": [left, top, width, height], null while a finger could not take it up: it is not
/// there, or a fade or a panel lies over it). The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* koravelle_page_state() {
    static std::string state;
    state = "{\"frames\": ";
    if (runningPage == nullptr) {
        state += "0, \"screen\": null, \"player\": null, \"camera\": null, \"joystick\": null}";
        return state.c_str();
    }
    engine::World& world = *runningPage->world;
    const engine::Vec2 screen = world.System<engine::Screen>().Size();
    state += std::to_string(runningPage->run->Frames()) + ", \"screen\": [" +
             std::to_string(static_cast<int>(screen.x)) + ", " +
             std::to_string(static_cast<int>(screen.y)) + "], \"player\": ";
    const game::GameManager* manager = game::GameManager::Instance();
    if (manager != nullptr && manager->Player) {
        const engine::Vec3 at = manager->Player->transform().position();
        state += "[" + std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
                 std::to_string(at.z) + "]";
    } else {
        state += "null";
    }
    state += ", \"camera\": ";
    if (const engine::Camera* camera = engine::Camera::main()) {
        const engine::Vec3 forward = camera->transform().forward();
        state += "[" + std::to_string(forward.x) + ", " + std::to_string(forward.y) + ", " +
                 std::to_string(forward.z) + "]";
    } else {
        state += "null";
    }
    state += ", \"joystick\": ";
    const engine::Scene* scene = world.Scenes().GetSceneByName("Game Play");
    const engine::GameObject* stick =
        scene != nullptr ? scene->FindPath("HUD/Controls/Joystick") : nullptr;
    const auto* joystick =
        stick != nullptr ? stick->GetComponent<engine::TouchJoystick>() : nullptr;
    const auto* rect =
        joystick != nullptr && world.System<engine::PointerInput>().CanTakeUp(*joystick)
            ? stick->GetComponent<engine::RectTransform>()
            : nullptr;
    if (rect != nullptr) {
        // Drawable pixels from the bottom-left to CSS pixels from the top-left.
        const auto ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
        const engine::RectTransform::Rect r = rect->ScreenRect(screen);
        state += "[" + std::to_string(r.min.x / ratio) + ", " +
                 std::to_string((screen.y - r.max.y) / ratio) + ", " +
                 std::to_string((r.max.x - r.min.x) / ratio) + ", " +
                 std::to_string((r.max.y - r.min.y) / ratio) + "]";
    } else {
        state += "null";
    }
    state += "}";
    return state.c_str();
}
#endif

int main(int argc, char** argv) {
    Options options;
#ifdef __EMSCRIPTEN__
    // In the browser the page's address is the command line.
    std::vector<std::string> arguments = PageArguments();
    std::vector<char*> pageArgv;
    for (std::string& argument : arguments) {
        pageArgv.push_back(argument.data());
    }
    argc = static_cast<int>(pageArgv.size());
    argv = pageArgv.data();
#endif
    if (const std::optional<int> status = ParseOptions(argc, argv, options)) {
        return *status;
    }
    return Play(options);
}
