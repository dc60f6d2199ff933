#include "engine/audio/AudioSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/VirtualCamera.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/support/VectorAssertions.h"

namespace {

using testing::Each;
using testing::FloatNear;
using testing::Pointwise;
using testing_support::AudioTest;

using AudioSystem = AudioTest;

constexpr float kTolerance = 1e-5f;

/// Pulls the mix on its own thread as fast as it can, as a device does.
class ThreadedBackend final : public engine::AudioBackend {
public:
    // Kept outside the backend, which UseBackend takes ownership of, so the test can read the
    // results after the swap. It must outlive the backend, whose thread and Stop() write to it.
    struct Stats {
        std::atomic<int> pulls{0};
        std::atomic<bool> outOfRange{false};
        std::atomic<bool> stopped{false};
    };
    explicit ThreadedBackend(Stats& stats) : stats_(stats) {}
    ~ThreadedBackend() override { Stop(); }
    bool Start(Pull pull) override {
        // Set before the thread starts, or its loop could read false at once and end without a
        // single pull.
        running_ = true;
        thread_ = std::thread([this, pull = std::move(pull)] {
            std::vector<float> block(2 * 64);
            while (running_) {
                pull(block.data(), 64);
                for (float s : block) {
                    // Negated so that NaN counts as out of range too: both comparisons are false
                    // for it.
                    if (!(s >= -1.0f && s <= 1.0f)) {
                        stats_.outOfRange = true;
                    }
                }
                ++stats_.pulls;
                std::this_thread::yield();  // a device waits between blocks; the game gets the lock
            }
        });
        return true;
    }
    void Stop() override {
        running_ = false;
        if (thread_.joinable()) {
            thread_.join();
            // Set only after the join, so once it reads true the thread pulls no more and the
            // other stats are final.
            stats_.stopped = true;
        }
    }

private:
    Stats& stats_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

// The placed gain is minDistance over distance, with the distance held between 1 and 10, and a
// sound at the side is silent in the far ear: 2 to the right gives 0.5 there, and 40 behind counts
// as 10 and gives 0.1 in both. The blend mixes this with the flat gain of 1, so half a blend at 2
// gives 0.5 * 1 + 0.5 * 0.5 = 0.75 on the right.
TEST_F(AudioSystem, SpatialBlendPlacesTheSoundAroundTheListener) {
    struct Case {
        std::string what;
        float blend;
        engine::Vec3 offset;  // from the listener, in its frame: +x is its right
        float left;
        float right;
    };
    // minDistance 1, maxDistance 10; the listener's right is world -x, so a mistake of reading
    // the world's axes instead shows as swapped ears.
    const std::vector<Case> cases = {
        {"flat, far to the right", 0.0f, {5, 0, 0}, 1.0f, 1.0f},
        {"positioned, right", 1.0f, {2, 0, 0}, 0.0f, 0.5f},
        {"positioned, farther right", 1.0f, {4, 0, 0}, 0.0f, 0.25f},
        {"positioned, left", 1.0f, {-2, 0, 0}, 0.5f, 0.0f},
        {"positioned, ahead within minDistance", 1.0f, {0, 0, 0.5f}, 1.0f, 1.0f},
        {"positioned, behind beyond maxDistance", 1.0f, {0, 0, -40}, 0.1f, 0.1f},
        {"positioned, at the listener", 1.0f, {0, 0, 0}, 1.0f, 1.0f},
        {"half blend, right", 0.5f, {2, 0, 0}, 0.5f, 0.75f},
    };
    const engine::Vec3 listenerAt(10, 2, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case, since the last source has four of its eight frames left and
        // would sound in this mix too.
        MakeWorld();
        engine::GameObject& ears = world().CreateObject("Camera");
        ears.transform().SetPosition(listenerAt);
        ears.transform().SetEulerAngles({0, 180, 0});
        ears.AddComponent<engine::AudioListener>();
        const engine::Vec3 at = listenerAt + ears.transform().TransformDirection(c.offset);
        engine::AudioSource& source = Source(at, c.blend);
        source.maxDistance = 10.0f;
        source.clip = Clip("Tone", std::vector<float>(8, 0.8f));
        source.volume = 0.5f;
        source.Play();

        const std::vector<float> mix = Render(4);
        // Samples of 0.8 at volume 0.5 give 0.4 before any placing.
        EXPECT_THAT(Left(mix), Each(FloatNear(0.4f * c.left, kTolerance)));
        EXPECT_THAT(Right(mix), Each(FloatNear(0.4f * c.right, kTolerance)));
    }
}

TEST_F(AudioSystem, MovesAreHeardFromTheNextFrame) {
    engine::GameObject& ears = world().CreateObject("Camera");
    ears.AddComponent<engine::AudioListener>();
    engine::AudioSource& source = Source({2, 0, 0}, 1.0f);
    source.clip = Clip("Hum", std::vector<float>(1000, 1.0f));
    source.Play();
    EXPECT_THAT(Right(Render(2)), Each(FloatNear(0.5f, kTolerance)));

    // Together these give 0.25 * 0.5 = 0.125, but neither is heard until Step().
    source.transform().SetPosition({4, 0, 0});
    source.volume = 0.5f;
    EXPECT_THAT(Right(Render(2)), Each(FloatNear(0.5f, kTolerance))) << "mid-frame: unchanged";
    Step();
    EXPECT_THAT(Right(Render(2)), Each(FloatNear(0.125f, kTolerance)));

    ears.transform().SetPosition({4, 0, -0.5f});
    Step();
    EXPECT_THAT(Right(Render(2)), Each(FloatNear(0.5f, kTolerance))) << "the listener moved";
}

TEST_F(AudioSystem, ListenerOnTheCameraHearsFromWhereTheBrainPutItThisFrame) {
    // The mixer is made before any camera exists, so an order by creation would read the
    // listener before the brain has moved it.
    engine::AudioSource& source = Source({4, 0, 0}, 1.0f);
    source.clip = Clip("Hum", std::vector<float>(1000, 1.0f));
    source.Play();
    engine::GameObject& camera = world().CreateObject("Main Camera");
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<engine::CameraBrain>().m_UpdateMethod =
        engine::CameraBrain::UpdateMethod::LateUpdate;
    camera.AddComponent<engine::AudioListener>();
    engine::GameObject& shot = world().CreateObject("Shot");
    shot.AddComponent<engine::VirtualCamera>();
    Step();
    EXPECT_THAT(Right(Render(2)), Each(FloatNear(0.25f, kTolerance))) << "from the origin";

    // The source is now half a unit ahead of the shot, within minDistance, so the gain is 1. A
    // listener still read at the origin would give 0.25.
    shot.transform().SetPosition({4, 0, -0.5f});
    Step();
    ASSERT_EQ(camera.transform().position(), engine::Vec3(4, 0, -0.5f));
    EXPECT_THAT(Right(Render(2)), Each(FloatNear(1.0f, kTolerance)))
        << "heard from the camera's place of this frame";
}

TEST_F(AudioSystem, ListenerVolumeScalesEverythingAndTheMixIsClamped) {
    engine::AudioSource& source = Source();
    source.clip = Clip("Loud", {0.3f, 0.6f, 0.9f, -0.9f});
    source.Play();
    source.PlayOneShot(source.clip);

    struct Case {
        float volume;
        std::vector<float> left;
    };
    const std::vector<Case> cases = {
        {0.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
        {0.5f, {0.3f, 0.6f, 0.9f, -0.9f}},
        {1.0f, {0.6f, 1.0f, 1.0f, -1.0f}},
        {7.0f, {0.6f, 1.0f, 1.0f, -1.0f}},  // clamped to 1
    };
    // Rendering all four frames ends the voices of one case before the next. The pair played ahead
    // of the loop runs out in the silent first case, so zero volume has to stay first.
    for (const Case& c : cases) {
        SCOPED_TRACE("volume " + std::to_string(c.volume));
        engine::AudioListener::SetVolume(c.volume);
        source.Play();
        source.PlayOneShot(source.clip);
        EXPECT_THAT(Left(Render(4)), Pointwise(FloatNear(kTolerance), c.left));
    }
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
}

TEST_F(AudioSystem, MixesOnTheDeviceThreadWhileTheGameChangesTheVoices) {
    ThreadedBackend::Stats stats;
    ASSERT_TRUE(audio().UseBackend(std::make_unique<ThreadedBackend>(stats)));
    engine::AudioClip& clip = Clip("Noise", {0.9f, -0.9f, 0.9f, -0.9f, 0.9f});
    // Even frames loop and every third source is destroyed just after it starts, so the device
    // thread meets voices that end by themselves, that go on and that are taken away.
    for (int frame = 0; frame < 200; ++frame) {
        engine::AudioSource& source = Source({static_cast<float>(frame % 7), 0, 1}, 0.5f);
        source.clip = clip;
        source.loop = frame % 2 == 0;
        source.Play();
        source.PlayOneShot(clip);
        if (frame % 3 == 0) {
            world().Destroy(source.gameObject());
        }
        Step();
    }
    while (stats.pulls < 10) {
        std::this_thread::yield();
    }
    // Has to happen before stats goes out of scope, as the old backend's thread writes to it.
    audio().UseBackend(std::make_unique<engine::NullAudioBackend>());
    EXPECT_TRUE(stats.stopped) << "the old backend is stopped before the new one starts";
    EXPECT_FALSE(stats.outOfRange);
}

/// Opens the device through the named SDL audio driver, whatever this machine has.
bool OpenDeviceWithDriver(engine::AudioSystem& audio, const char* driver) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before != nullptr ? before : "";
    setenv("SDL_AUDIODRIVER", driver, 1);
    audio.OpenDevice();
    const bool opened = audio.WaitForDevice();
    if (before != nullptr) {
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    return opened;
}

TEST_F(AudioSystem, TheDeviceThreadPullsTheMix) {
    // SDL's dummy driver plays nothing but pulls from its own thread like a sound card.
    ASSERT_TRUE(OpenDeviceWithDriver(audio(), "dummy"));
    engine::AudioSource& source = Source();
    // Several of the device's blocks long, so that it cannot end between Play and the check.
    source.clip = Clip("Beep", std::vector<float>(8 * 1024, 0.5f));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    while (source.isPlaying()) {
        std::this_thread::yield();  // the clip ends once the device has pulled all of it
    }
    audio().UseBackend(std::make_unique<engine::NullAudioBackend>());
}

TEST_F(AudioSystem, FallsBackToSilenceWhenThereIsNoAudioDevice) {
    // A driver that does not exist stands for a machine without sound.
    const bool opened = OpenDeviceWithDriver(audio(), "koravelle-no-such-driver");
    EXPECT_FALSE(opened);
    EXPECT_TRUE(log->Contains("No sound", engine::LogLevel::Warning));
    ASSERT_NE(dynamic_cast<engine::NullAudioBackend*>(&audio().Backend()), nullptr);
    engine::AudioSource& source = Source();
    source.clip = Clip("Beep", {0.5f});
    source.Play();
    EXPECT_THAT(Left(Render(2)), Pointwise(FloatNear(kTolerance), {0.5f, 0.0f}))
        << "the world still mixes";
}

/// A gate that one thread waits at until another opens it.
class Gate {
public:
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
};

/// A device that takes as long to open as the test wants: Start says it has begun, waits at the
/// gate and then succeeds or fails. Once started, the test pulls the mix with Render.
class SlowBackend final : public engine::AudioBackend {
public:
    struct Record {
        Gate begun;
        Gate gate;
        std::atomic<bool> started{false};
        std::atomic<bool> stopped{false};
    };
    SlowBackend(Record& record, bool succeed) : record_(record), succeed_(succeed) {}
    bool Start(Pull pull) override {
        record_.begun.Open();
        record_.gate.Wait();
        if (succeed_) {
            pull_ = std::move(pull);
            record_.started = true;
        }
        return succeed_;
    }
    void Stop() override {
        pull_ = nullptr;
        record_.stopped = record_.started.load();
    }
    std::vector<float> Render(int frames) {
        std::vector<float> out(static_cast<size_t>(2 * frames), 0.0f);
        if (pull_) {
            pull_(out.data(), frames);
        }
        return out;
    }

private:
    Record& record_;
    bool succeed_;
    Pull pull_;
};

TEST_F(AudioSystem, PlaysOnInSilenceWhileTheDeviceOpensAndJoinsItWhenReady) {
    SlowBackend::Record record;
    auto owned = std::make_unique<SlowBackend>(record, true);
    SlowBackend* slow = owned.get();
    audio().StartInBackground(std::move(owned));
    record.begun.Wait();
    engine::AudioSource& source = Source();
    source.clip = Clip("Rise", {0.1f, 0.2f, 0.3f, 0.4f});
    source.Play();
    Step(10);
    EXPECT_TRUE(audio().IsOpening());
    EXPECT_NE(&audio().Backend(), slow) << "the frames go on while the device opens";
    EXPECT_TRUE(source.isPlaying());

    record.gate.Open();
    while (audio().IsOpening()) {
        Step();  // the device is taken at the first frame after it has opened
    }
    ASSERT_EQ(&audio().Backend(), slow);
    EXPECT_THAT(Left(slow->Render(3)), Pointwise(FloatNear(kTolerance), {0.1f, 0.2f, 0.3f}))
        << "a clip started in the silence is heard from where it stood";
}

TEST_F(AudioSystem, ADeviceThatFailsToOpenLeavesTheWorldSilentWithAWarning) {
    SlowBackend::Record record;
    audio().StartInBackground(std::make_unique<SlowBackend>(record, false));
    record.gate.Open();
    while (audio().IsOpening()) {
        Step();
    }
    EXPECT_TRUE(log->Contains("Sound is off", engine::LogLevel::Warning));
    ASSERT_NE(dynamic_cast<engine::NullAudioBackend*>(&audio().Backend()), nullptr);
    engine::AudioSource& source = Source();
    source.clip = Clip("Beep", {0.5f});
    source.Play();
    EXPECT_THAT(Left(Render(1)), Pointwise(FloatNear(kTolerance), {0.5f}));
}

Gate* gateOnClose = nullptr;

/// Made after the audio system, so it ends first when the world closes: the device finishes
/// opening only once the world is already closing.
class OpensTheGateOnClose final : public engine::WorldSystem {
public:
    explicit OpensTheGateOnClose(engine::World&) {}
    ~OpensTheGateOnClose() override { gateOnClose->Open(); }
};

TEST_F(AudioSystem, ClosingTheWorldWhileTheDeviceOpensClosesTheDevice) {
    SlowBackend::Record record;
    audio().StartInBackground(std::make_unique<SlowBackend>(record, true));
    record.begun.Wait();
    Source().PlayOneShot(Clip("Click", {0.5f, 0.5f}));
    Step();
    gateOnClose = &record.gate;
    world().System<OpensTheGateOnClose>();
    MakeWorld();  // ends the world that is opening the device
    gateOnClose = nullptr;
    EXPECT_TRUE(record.started);
    EXPECT_TRUE(record.stopped) << "a device opened while the world closed is closed with it";
}

}  // namespace
