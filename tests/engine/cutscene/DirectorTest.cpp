/*
 * Runs cutscene timelines through a Director and checks what they do to the world: signals raised,
 * objects moved and switched, cameras prioritised, animator states changed. Timelines are mostly
 * JSON text parsed in place; a director gets its asset, listeners and bindings first, then Play,
 * and then frames or SetTime move its clock. The tests separate time that is played through from
 * time that is jumped over, and cover what happens at the end of a timeline. The last group checks
 * that broken files are refused with the file and the place named.
 */
#include "engine/cutscene/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/cutscene/TimelineLibrary.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::Director;
using engine::TimelineAsset;
using testing_support::WorldTest;

// Records a test failure and returns null on a parse error, because the ASSERT macros, which
// return without a value, cannot be used in a function that returns one.
std::shared_ptr<const TimelineAsset> Parse(const std::string& text) {
    auto result = TimelineAsset::Parse(text, "cut.json", "cut");
    if (!result) {
        ADD_FAILURE() << result.Error();
        return nullptr;
    }
    return result.Value();
}

class DirectorTest : public WorldTest {
protected:
    // The director is returned before it plays, so that a test can still set its wrap mode,
    // listeners and bindings.
    Director& MakeDirector(const std::string& text) {
        auto& object = world().CreateObject("Cutscene");
        auto& director = object.AddComponent<Director>();
        director.SetTimelineAsset(Parse(text));
        return director;
    }
    // Adds a signal whose events append its name to `raised`.
    void Listen(Director& director, const std::string& signal) {
        director.signals.push_back({signal, {}});
        // The name is captured by value because the handler runs long after the argument is gone.
        // All listeners append to the one list, which is what lets a test check the order across
        // tracks.
        director.signals.back().events.AddPersistent([this, signal] { raised.push_back(signal); });
    }
    std::vector<std::string> raised;
};

// ---- Signals ----

TEST_F(DirectorTest, RaisesSignalsOnceEachInTimeOrderAcrossTracksAndLongFrames) {
    Director& director = MakeDirector(R"({"tracks": [
        {"name": "A", "kind": "signal", "markers": [{"time": 0, "signal": "start"},
                                                    {"time": 0.45, "signal": "a1"},
                                                    {"time": 0.55, "signal": "a2"}]},
        {"name": "B", "kind": "signal", "markers": [{"time": 0.5, "signal": "b1"},
                                                    {"time": 2.0, "signal": "end"}]}]})");
    for (const char* name : {"start", "a1", "a2", "b1", "end"}) {
        Listen(director, name);
    }
    // Play itself raises a marker at time 0; no frame has run when the list is checked.
    director.Play();
    EXPECT_EQ(raised, std::vector<std::string>{"start"});
    // The frame moves the clock to about 0.333, short of a1 at 0.45. The next one takes it to
    // about 0.633, past 0.45, 0.5 and 0.55 at once.
    Step(1, 0.4f);  // frames are cut to a third of a second
    EXPECT_EQ(raised, std::vector<std::string>{"start"});
    // One frame passes a1, b1 and a2, which come out in time order.
    Step(1, 0.3f);
    EXPECT_EQ(raised, (std::vector<std::string>{"start", "a1", "b1", "a2"}));
    // Three more seconds run past the last marker at 2.0. The timeline gives no duration, so its
    // end comes from its tracks, and the director stops there.
    Step(30, 0.1f);
    EXPECT_EQ(raised, (std::vector<std::string>{"start", "a1", "b1", "a2", "end"}));
    EXPECT_FALSE(director.isPlaying());
}

TEST_F(DirectorTest, ForwardSkipRaisesPassedSignalsPausedScrubRaisesNone) {
    Director& director = MakeDirector(R"({"tracks": [
        {"name": "S", "kind": "signal", "markers": [{"time": 1, "signal": "one"},
                                                    {"time": 3, "signal": "three"}]}]})");
    Listen(director, "one");
    Listen(director, "three");
    director.Play();
    director.Pause();
    // Moves past the marker at 1 while paused. Neither the jump nor the frames that follow may
    // raise it, and it must not be saved up for the next Play.
    director.SetTime(2.0);
    Step(5);
    EXPECT_TRUE(raised.empty());
    director.SetTime(0.5);
    director.Play();
    // Jumping from 0.5 to 2.9 while playing passes the marker at 1 but not the one at 3. The
    // signal is raised inside SetTime, as no frame runs before the check.
    director.SetTime(2.9);
    EXPECT_EQ(raised, std::vector<std::string>{"one"});
    // Back before a signal re-arms it.
    director.SetTime(0.2);
    // Playing on from 0.2 for a second reaches about 1.2 and so passes the marker at 1 again.
    StepSeconds(1.0f);
    EXPECT_EQ(raised, (std::vector<std::string>{"one", "one"}));
}

TEST_F(DirectorTest, LoopRaisesEachRoundHoldStaysOnTheEnd) {
    Director& looping = MakeDirector(R"({"duration": 0.1, "tracks": [
        {"name": "S", "kind": "signal", "markers": [{"time": 0.05, "signal": "mid"}]}]})");
    looping.wrapMode = Director::WrapMode::Loop;
    Listen(looping, "mid");
    looping.Play();
    // In 0.32 s the marker is met at 0.05, 0.15 and 0.25. Three full rounds take 0.3 s, which
    // leaves the clock at 0.02 in the fourth, before its marker.
    Step(1, 0.32f);  // passes the middle of three rounds
    EXPECT_EQ(raised.size(), 3u);
    EXPECT_NEAR(looping.time(), 0.02, 1e-4);
    EXPECT_TRUE(looping.isPlaying());

    Director& holding = MakeDirector(R"({"duration": 1, "tracks": []})");
    holding.wrapMode = Director::WrapMode::Hold;
    holding.Play();
    // Each frame is cut to a third of a second, so it takes all three to reach the end at 1. Hold
    // then keeps the time there and the director still counts as playing.
    Step(3, 0.5f);
    EXPECT_DOUBLE_EQ(holding.time(), 1.0);
    EXPECT_TRUE(holding.isPlaying());
}

TEST_F(DirectorTest, ALoopFarShorterThanAFramePlaysAFewRoundsAndLandsWhereTheTimeSays) {
    // Built in code: the file reader refuses such durations, an asset made in code is not read.
    for (const float duration : {0.01f, 1e-9f, 1e-30f}) {
        auto asset = std::make_shared<TimelineAsset>();
        asset->name = "tiny";
        asset->duration = duration;
        engine::TimelineTrack track;
        track.name = "S";
        track.kind = engine::TrackKind::Signal;
        // One marker at the start of the round makes the number of signals equal to the number of
        // rounds begun.
        track.markers = {{0.0f, "round"}};
        asset->tracks.push_back(track);
        auto& director = world().CreateObject("Tiny").AddComponent<Director>();
        director.SetTimelineAsset(asset);
        director.wrapMode = Director::WrapMode::Loop;
        // The list belongs to the fixture and would otherwise still hold the rounds of the
        // previous duration.
        raised.clear();
        Listen(director, "round");
        director.Play();
        Step(1, 1.0f / 3.0f);
        // The round that Play began and the four the frame plays through; the rest is skipped.
        EXPECT_EQ(raised.size(), 5u) << duration;
        EXPECT_GE(director.time(), 0.0) << duration;
        // The end belongs to the next round, so the time must stay strictly below the duration,
        // even one as small as 1e-30.
        EXPECT_LT(director.time(), duration) << duration;
        EXPECT_TRUE(director.isPlaying()) << duration;
        // Earlier directors stay in the world. One left looping would add its rounds to the shared
        // list during the next pass and break the count of five.
        director.Stop();
    }
    // The time after skipping is where playing every round would have left it.
    Director& director = MakeDirector(R"({"duration": 0.01, "tracks": []})");
    director.wrapMode = Director::WrapMode::Loop;
    director.Play();
    // 0.3333 s is 33 rounds of 0.01 s, with 0.0033 s left over.
    Step(1, 0.3333f);
    EXPECT_NEAR(director.time(), 0.0033, 1e-5);
}

// ---- Tracks ----

TEST_F(DirectorTest, EvaluatingAtATimePlacesBoundObjectsAsPlayingThereWould) {
    const char* text = R"({"tracks": [
        {"name": "Walker", "kind": "animation", "keys": [
            {"time": 0, "position": [0, 0, 0]},
            {"time": 2, "position": [4, 0, 0], "rotation": [0, 90, 0]}]},
        {"name": "Door", "kind": "activation", "spans": [{"start": 1, "end": 1.5}]},
        {"name": "Self", "kind": "activation", "spans": [{"start": 0, "end": 2}]}]})";
    auto& walker = world().CreateObject("Walker");
    auto& door = world().CreateObject("Door");
    Director& played = MakeDirector(text);
    played.SetBinding("Walker", &walker);
    played.SetBinding("Door", &door);
    // Play applies the tracks at time 0 straight away. The door's span only begins at 1, so the
    // door is switched off before any frame has run.
    played.Play();
    EXPECT_FALSE(door.activeSelf());
    StepSeconds(1.2f);
    EXPECT_TRUE(door.activeSelf());
    // Between the keys at 0 and 2 the walker covers 4 units evenly, so 1.2 s gives 4 * 1.2 / 2 =
    // 2.4. The tolerance of 0.05 allows the clock to be up to 0.025 s off.
    EXPECT_NEAR(walker.transform().position().x, 2.4f, 0.05f);

    // Skipping to the end leaves what the last moment gives, and the track that switches the
    // cutscene off at its end stops the director.
    played.SetBinding("Self", &played.gameObject());
    // The end of a span is not part of it: at exactly 2 the Self span is over, so the track
    // switches off the object that carries the director. The walker's last key, 90 degrees about
    // Y, turns its forward to +X.
    played.SetTime(played.duration());
    EXPECT_TRUE(testing_support::Near(walker.transform().position(), engine::Vec3(4, 0, 0)));
    EXPECT_TRUE(testing_support::Near(walker.transform().forward(), engine::Vec3(1, 0, 0)));
    EXPECT_FALSE(door.activeSelf());
    EXPECT_FALSE(played.gameObject().activeSelf());
    EXPECT_FALSE(played.isPlaying());
}

TEST_F(DirectorTest, ShotsRaiseTheirCameraWithTheirBlendAndStopGivesBoth) {
    auto& brainObject = world().CreateObject("Brain");
    auto& brain = brainObject.AddComponent<engine::CameraBrain>();
    // Set to a value that neither shot uses, so that the check after Stop can tell a restored
    // blend from one left behind by a shot.
    brain.m_DefaultBlend.m_Time = 2.0f;
    auto& wide = world().CreateObject("Wide").AddComponent<engine::VirtualCamera>();
    auto& close = world().CreateObject("Close").AddComponent<engine::VirtualCamera>();
    auto& player = world().CreateObject("PlayerCam").AddComponent<engine::VirtualCamera>();
    // The player's camera outranks both shot cameras at their usual priority, so a shot becomes
    // active only if the director raises its camera above 50.
    player.Priority = 50;
    Director& director = MakeDirector(R"({"tracks": [{"name": "Camera", "kind": "camera",
        "shots": [{"start": 0, "end": 1, "camera": "Wide"},
                  {"start": 1, "end": 2, "camera": "Close",
                   "blend": {"style": "linear", "time": 0.5}}]}]})");
    // The track's name is bound to the object with the brain, while the camera names inside the
    // shots are binding names of their own.
    director.SetBinding("Camera", &brainObject);
    director.SetBinding("Wide", &wide.gameObject());
    director.SetBinding("Close", &close.gameObject());
    director.Play();
    Step(2);
    EXPECT_EQ(brain.ActiveVirtualCamera(), &wide);
    // The first shot names no blend, and for such a shot the director sets the brain to a cut.
    EXPECT_TRUE(brain.m_DefaultBlend.IsCut());
    // The clock is now just past 1, inside the second shot and still within its blend of 0.5 s.
    // Wide has already been given back its own priority of 10.
    StepSeconds(1.0f);
    EXPECT_GT(close.Priority, player.Priority);
    EXPECT_EQ(wide.Priority, 10);
    EXPECT_EQ(brain.m_DefaultBlend.m_Style, engine::CameraBlendDefinition::Style::Linear);
    EXPECT_TRUE(brain.IsBlending());
    director.Stop();
    // Stop restores the priorities and the default blend, but the brain needs a frame to choose
    // again. The player's camera then wins with 50 against 10.
    Step(1);
    EXPECT_EQ(close.Priority, 10);
    EXPECT_FLOAT_EQ(brain.m_DefaultBlend.m_Time, 2.0f);
    EXPECT_EQ(brain.ActiveVirtualCamera(), &player);
}

TEST_F(DirectorTest, AnimationStatesCrossFadeWhenPlayedOnAndSwitchWhenJumpedTo) {
    auto controller = engine::AnimatorController::Parse(R"({
        "clips": {"idle": {"length": 1, "loop": true}, "walk": {"length": 1, "loop": true},
                  "wave": {"length": 1, "loop": true}},
        "layers": [{"name": "Base", "defaultState": "Idle", "states": {
            "Idle": {"motion": "idle"}, "Walk": {"motion": "walk"}, "Wave": {"motion": "wave"}}}]})",
                                                        "test", "test");
    auto& model = world().CreateObject("Model");
    auto& animator = model.AddComponent<engine::Animator>();
    animator.SetRuntimeAnimatorController(controller.Value());
    Director& director = MakeDirector(R"({"tracks": [{"name": "Player", "kind": "animation",
        "states": [{"start": 0.5, "state": "Walk", "fade": 0.5},
                   {"start": 2, "state": "Wave"}]}]})");
    director.SetBinding("Player", &model);
    director.Play();
    Step(1);
    EXPECT_EQ(animator.GetCurrentStateName(0), "Idle");
    // The clock stands a little past 0.6. The fade to Walk began at 0.5 and lasts until 1.0, so
    // the animator must be caught in the middle of it.
    StepSeconds(0.6f);
    EXPECT_TRUE(animator.IsInTransition(0));
    EXPECT_TRUE(animator.GetNextAnimatorStateInfo(0).IsName("Walk"));
    // Wave began at 2, so 2.5 lies well inside it. Being jumped to, it must be the current state
    // at once, with nothing left of the fade to Walk.
    director.SetTime(2.5);
    Step(1);
    EXPECT_EQ(animator.GetCurrentStateName(0), "Wave");
    EXPECT_FALSE(animator.IsInTransition(0));
}

TEST_F(DirectorTest, RunsOnGameTimeAndStopsWhenDisabled) {
    Director& director = MakeDirector(R"({"duration": 5, "tracks": []})");
    director.Play();
    engine::Time::SetTimeScale(0.5f);
    // Ten frames of 0.1 s at half speed are 0.5 s of game time. With the scale at 0 the same ten
    // frames must add nothing.
    Step(10, 0.1f);
    EXPECT_NEAR(director.time(), 0.5, 1e-4);
    engine::Time::SetTimeScale(0.0f);
    Step(10, 0.1f);
    EXPECT_NEAR(director.time(), 0.5, 1e-4);
    // Switching the object off acts as a stop and not as a pause: the time goes back to 0 as well.
    director.gameObject().SetActive(false);
    EXPECT_FALSE(director.isPlaying());
    EXPECT_DOUBLE_EQ(director.time(), 0.0);
}

// ---- Files ----

TEST_F(DirectorTest, BrokenTimelineNamesTheFileAndThePlace) {
    // Each row pairs a broken text with the path of the offending value and a piece of the
    // message. For a rule between two entries the path names the later one: markers at 2 and then
    // 1 are reported at markers/1/time.
    struct Case {
        const char* text;
        const char* place;
        const char* what;
    };
    const std::vector<Case> cases = {
        {R"({"tracks": [{"name": "A", "kind": "puppet"}]})", "/tracks/0/kind", "expected"},
        {R"({"tracks": [{"name": "A", "kind": "signal", "markers": [{"time": 2, "signal": "x"},
            {"time": 1, "signal": "y"}]}]})",
         "/tracks/0/markers/1/time", "increasing time"},
        {R"({"tracks": [{"name": "A", "kind": "activation", "spans": [{"start": 0, "end": 2},
            {"start": 1, "end": 3}]}]})",
         "/tracks/0/spans/1/start", "do not overlap"},
        {R"({"tracks": [{"name": "A", "kind": "activation", "spans": [{"start": 2, "end": 1}]}]})",
         "/tracks/0/spans/0/end", "after the start"},
        {R"({"tracks": [{"name": "A", "kind": "audio"}, {"name": "A", "kind": "signal"}]})",
         "/tracks/1/name", "a second time"},
        {R"({"duration": 1, "tracks": [{"name": "A", "kind": "activation",
            "spans": [{"start": 0, "end": 2}]}]})",
         "/duration", "holds every track"},
        {R"({"tracks": [{"name": "A", "kind": "animation", "keys": [{"time": -1,
            "position": [0, 0, 0]}]}]})",
         "/tracks/0/keys/0/time", "0 s or more"},
        {R"({"tracks": [{"name": "A", "kind": "camera", "shots": [{"start": 0, "end": 1,
            "camera": "C", "blend": {"style": "wobble"}}]}]})",
         "/tracks/0/shots/0/blend/style", "expected"},
        {R"({"tracks": [{"name": "A", "kind": "signal", "spans": []}]})", "/tracks/0/spans", ""},
        // No timeline may be shorter than a frame, whether the file says so or its tracks do.
        {R"({"duration": 1e-9, "tracks": []})", "/duration", "1/240 s"},
        {R"({"duration": 1e-30, "tracks": []})", "/duration", "1/240 s"},
        {R"({"tracks": [{"name": "A", "kind": "signal"}, {"name": "B", "kind": "activation",
            "spans": [{"start": 0, "end": 1e-9}]}]})",
         "/tracks/1", "ending at 1e-09 s"},
    };
    for (const Case& c : cases) {
        auto result = TimelineAsset::Parse(c.text, "broken.json", "broken");
        ASSERT_FALSE(result.Ok()) << c.text;
        const std::string& error = result.Error();
        // The colon after the path makes the match exact at its end, so an error reported deeper,
        // such as at /tracks/1/name, cannot pass for /tracks/1.
        EXPECT_NE(error.find(std::string("broken.json: ") + c.place + ":"), std::string::npos)
            << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
    // A timeline of no length, or of one short frame, is read.
    for (const char* text : {R"({"duration": 0, "tracks": []})",
                             R"({"tracks": [{"name": "A", "kind": "activation",
                                 "spans": [{"start": 0, "end": 0.005}]}]})"}) {
        // 1/240 s is about 0.00417 s, so a span of 0.005 s is just long enough. A duration of
        // exactly 0 is accepted although it lies below that limit.
        EXPECT_TRUE(TimelineAsset::Parse(text, "short.json", "short").Ok()) << text;
    }
}

TEST_F(DirectorTest, DirectorWithABrokenFileLogsItOnceAndPlaysNothing) {
    testing_support::TempFolder content;
    // The file has to be in place before a director asks for it by name, and the world is built on
    // this folder so that the name is looked up there.
    content.Write("timelines/Bad.json", R"({"tracks": [{"name": 3, "kind": "signal"}]})");
    MakeWorld(content.path());
    auto& director = world().CreateObject("Cutscene").AddComponent<Director>();
    director.timeline = "Bad";
    director.Play();
    // A second director asking for the same broken file must not log the error again, so the
    // failure has to be remembered outside any single director.
    auto& other = world().CreateObject("Other").AddComponent<Director>();
    other.timeline = "Bad";
    other.Play();
    EXPECT_FALSE(director.isPlaying());
    EXPECT_EQ(director.timelineAsset(), nullptr);
    const auto errors = log->Texts(engine::LogLevel::Error);
    // Has to stop the test on a mismatch, because the next line reads the first entry.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Bad.json: /tracks/0/name: expected a string"), std::string::npos)
        << errors[0];
    // A new name is picked up by the next Play. One that would lead out of the timeline folder is
    // refused for its form, with an error of its own.
    director.timeline = "../escape";
    director.Play();
    EXPECT_TRUE(log->Contains("not a plain file name", engine::LogLevel::Error));
}

}  // namespace
