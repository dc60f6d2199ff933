/*
 * Tests the guide line that is drawn from the player to a target over a navigation mesh, then
 * held, faded and replaced. SetUp builds the ground, the two ends and the manager; the tests call
 * FindPath, which looks up the ends itself, or AssignPath with ends they supply. A drawing closes
 * canFindPath until its fade is over, so tests that draw more than once must step past that time
 * or switch the guide off. Several tests add a follower whose particle trail shows whether it is
 * running the route.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/guidance/PathManager.h"
#include "game/guidance/PathTarget.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VectorAssertions.h"

namespace {

using engine::Vec3;
using game::PathManager;
using game::PathTarget;
using testing_support::Near;
using testing_support::WorldTest;

// A floor of 20 by 20 metres with its top at y = 0, a raised block standing apart from it (a
// place no route reaches), the player at (-5, 0, 0) and a target at (5, 0, 0).
class GuideLine : public WorldTest {
protected:
    // Order matters: the colliders must exist before the mesh is rebuilt, the rebuild must be
    // finished before a route is asked for, and the last step lets the manager start.
    void SetUp() override {
        scene = &world().CreateScene("Guide");
        Block("Floor", {0, -0.5f, 0}, {20, 1, 20});
        // Its top lies at y = 2.5 + 0.5 = 3, the height at which tests place things on it. It
        // spans x from 28 to 32 while the floor ends at x = 10, so a gap of 18 metres separates
        // them.
        Block("Island", {30, 2.5f, 0}, {4, 1, 4});
        player = &scene->CreateObject("Player");
        player->SetTag("Player");
        player->transform().SetPosition({-5, 0, 0});
        target = &Target("Target", {5, 0, 0});
        manager = &scene->CreateObject("Guide Line").AddComponent<PathManager>();
        // Corners on the floor are expected at this height.
        manager->pathOffset = 0.1f;
        manager->pathWidth = 0.5f;
        engine::NavMesh::Rebuild();
        engine::NavMesh::WaitUntilReady();
        Step();
    }
    void Block(const std::string& name, Vec3 centre, Vec3 size) {
        engine::GameObject& block = scene->CreateObject(name);
        block.transform().SetPosition(centre);
        block.AddComponent<engine::BoxCollider>().size = size;
    }
    engine::GameObject& Target(const std::string& name, Vec3 at) {
        engine::GameObject& object = scene->CreateObject(name);
        object.transform().SetPosition(at);
        object.AddComponent<PathTarget>();
        return object;
    }
    /// Gives the guide a follow object, inactive, with a stopped particle trail on a child.
    engine::ParticleSystem& FollowTrail() {
        follower = &scene->CreateObject("Follower");
        engine::GameObject& trail = scene->CreateObject("Trail");
        trail.transform().SetParent(&follower->transform());
        auto& particles = trail.AddComponent<engine::ParticleSystem>();
        // Stopped here, so a trail found playing later was started by the guide.
        particles.Stop();
        follower->SetActive(false);
        manager->followObject = follower;
        manager->hasFollowTrail = true;
        return particles;
    }
    // The fallback of -1 is none of the values the tests expect, so a missing property cannot pass
    // for a faded line.
    float Alpha() const { return manager->pathMaterial.GetFloat("_Alpha", -1.0f); }
    /// Runs frames for `seconds` and returns each value "_Alpha" took, in order, repeats of
    /// the same value in a row counted once.
    std::vector<float> AlphaValues(float seconds) {
        // The list opens with the current value, so an alpha that never changes gives a list of
        // one.
        std::vector<float> values{Alpha()};
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            Step();
            // Exact comparison is fine here, because an untouched property reads back as the same
            // number.
            if (Alpha() != values.back()) {
                values.push_back(Alpha());
            }
        }
        return values;
    }

    engine::Scene* scene = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* target = nullptr;
    engine::GameObject* follower = nullptr;
    PathManager* manager = nullptr;
};

TEST_F(GuideLine, FindPathDrawsTheRouteRaisedByTheOffsetAndLocksUntilTheFadeEnds) {
    manager->FindPath();
    ASSERT_TRUE(manager->pathLine);
    const engine::LineRenderer& line = *manager->pathLine;
    EXPECT_EQ(line.gameObject().name(), "PathLine");
    EXPECT_GT(engine::Dot(line.transform().forward(), engine::kUp), 0.999f) << "it lies flat";
    EXPECT_EQ(line.alignment, engine::LineRenderer::Alignment::TransformZ);
    EXPECT_FALSE(line.castShadows);
    EXPECT_EQ(line.startWidth, 0.5f);
    ASSERT_GE(manager->corners.size(), 2u);
    // The player stands at y = 0, so the 0.1 comes from pathOffset; the tolerance leaves room for
    // the mesh's own precision.
    EXPECT_TRUE(Near(manager->corners.front(), {-5, 0.1f, 0}, 0.15f));
    EXPECT_TRUE(Near(manager->corners.back(), {5, 0.1f, 0}, 0.15f));
    EXPECT_EQ(line.positions, manager->corners);
    EXPECT_FALSE(manager->canFindPath);

    // A second call inside the 2.55 s of hold and fade does nothing: the same line stands.
    StepSeconds(1.0f);
    manager->FindPath();
    EXPECT_EQ(manager->pathLine.Get(), &line);
    StepSeconds(1.5f);
    EXPECT_FALSE(manager->canFindPath) << "2.5 s after the drawing";
    StepSeconds(0.1f);
    EXPECT_TRUE(manager->canFindPath) << "2.6 s after the drawing";
    manager->FindPath();
    EXPECT_NE(manager->pathLine.Get(), &line) << "released, it draws a fresh line";
}

TEST_F(GuideLine, FadeHoldsThenStepsDownByAFiftiethUntilNothingIsLeft) {
    // One starting alpha and the whole run of values expected from it, the starting value
    // included.
    struct Case {
        float pathAlpha;
        std::vector<float> values;
    };
    // From 0.5, ten steps of 0.05 give eleven values. A start at zero or below takes no step at
    // all, yet the lock must still be released.
    const std::vector<Case> cases = {
        {0.5f, {0.5f, 0.45f, 0.4f, 0.35f, 0.3f, 0.25f, 0.2f, 0.15f, 0.1f, 0.05f, 0.0f}},
        {0.0f, {0.0f}},
        {-0.05f, {-0.05f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pathAlpha);
        manager->pathAlpha = c.pathAlpha;
        // The same manager serves all the cases, so this draws again only because the case before
        // ended with the lock open.
        manager->AssignPath(&player->transform(), &target->transform());
        EXPECT_EQ(Alpha(), c.pathAlpha) << "set at once";
        EXPECT_EQ(manager->pathLine->DrawnMaterial().GetFloat("_Alpha"), c.pathAlpha)
            << "on the line drawn too";
        // The hold alone changes nothing.
        EXPECT_EQ(AlphaValues(1.9f), std::vector<float>{c.pathAlpha});
        // Hold and fade together are given 2.9 s, more than the 2.55 s they take from an alpha of
        // 0.5.
        const std::vector<float> values = AlphaValues(1.0f);
        ASSERT_EQ(values.size(), c.values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            // Repeated subtraction of 0.05 gathers rounding error, hence a tolerance instead of
            // equality.
            EXPECT_NEAR(values[i], c.values[i], 1e-5f) << "step " << i;
        }
        EXPECT_NEAR(manager->pathLine->DrawnMaterial().GetFloat("_Alpha"), c.values.back(), 1e-5f);
        EXPECT_TRUE(manager->canFindPath);
    }
}

TEST_F(GuideLine, AnUnreachableTargetLeavesThePreviousCornersAsTheyWere) {
    manager->FindPath();
    // A copy, since the manager's own list is what the second call might change.
    const std::vector<Vec3> drawn = manager->corners;
    ASSERT_GE(drawn.size(), 2u);
    // Passes the end of the first fade; with the lock still closed, the next call would return
    // early and prove nothing.
    StepSeconds(3.0f);
    // With the first target inactive, the one on the island is the one left to find.
    target->SetActive(false);
    Target("On The Island", {30, 3, 0});
    manager->FindPath();
    // Raising the old corners again would put them at y = 0.2 instead of 0.1.
    EXPECT_EQ(manager->corners, drawn) << "not raised a second time either";
    ASSERT_TRUE(manager->pathLine);
    EXPECT_EQ(manager->pathLine->positions, drawn);
    // The old line has been drawn afresh, so the lock is taken although no new route was found.
    EXPECT_FALSE(manager->canFindPath);
}

TEST_F(GuideLine, WithoutPlayerOrTargetItLogsAndDrawsNothing) {
    target->SetActive(false);
    manager->FindPath();
    EXPECT_EQ(log->Count("No Path Found"), 1);
    // The target comes back as the player's tag goes, so each call fails for a single reason.
    player->SetTag("Untagged");
    target->SetActive(true);
    manager->FindPath();
    EXPECT_EQ(log->Count("No Player TAG Found"), 1);
    EXPECT_TRUE(manager->corners.empty());
    EXPECT_TRUE(manager->canFindPath) << "the lock is untouched";
}

TEST_F(GuideLine, TheFollowObjectRunsTheTwoCornerRouteToItsEndAndStopsItsTrail) {
    engine::ParticleSystem& particles = FollowTrail();
    // Two distinct end colours make it possible to tell that the line took this gradient: its
    // start must be pure red.
    manager->GradientColor = engine::Gradient::Between({1, 0, 0, 1}, {0, 0, 1, 1});

    manager->FindPath();
    ASSERT_EQ(manager->corners.size(), 2u) << "a straight route over the open floor";
    EXPECT_TRUE(follower->activeSelf());
    EXPECT_TRUE(particles.isPlaying());
    // Placed on corner 0, it takes its first step towards corner 1 at once.
    const Vec3 start = follower->transform().position();
    // At five metres a second and 60 frames a second, one step is about 0.083 metres.
    EXPECT_LE(engine::Distance(start, manager->corners[0]), 5.0f / 60.0f + 1e-4f);
    EXPECT_GT(start.x, manager->corners[0].x);
    EXPECT_EQ(manager->pathLine->colorGradient.Evaluate(0.0f), (engine::Color{1, 0, 0, 1}));

    StepSeconds(3.0f);  // ten metres at five metres a second
    EXPECT_FALSE(particles.isPlaying());
    EXPECT_LT(engine::Distance(follower->transform().position(), manager->corners[1]), 1.0f);
    // The run ends on the first step that comes within a metre. With steps of 0.083 metres that
    // leaves it at roughly 0.92 metres or more, so 0.8 is a comfortable lower bound.
    EXPECT_GT(engine::Distance(follower->transform().position(), manager->corners[1]), 0.8f)
        << "it ends the run a metre short, where the corner counts as reached";
    EXPECT_TRUE(follower->activeSelf());
}

TEST_F(GuideLine, WithAFollowTrailAndNoRouteTheTrailStopsAtOnce) {
    engine::ParticleSystem& particles = FollowTrail();
    // The player stands on the island that no route leaves, and nothing was drawn before.
    player->transform().SetPosition({30, 3, 0});
    manager->FindPath();
    EXPECT_TRUE(manager->corners.empty());
    EXPECT_FALSE(manager->canFindPath) << "the drawing takes the lock all the same";
    EXPECT_FALSE(particles.isPlaying()) << "the follower has nothing to run";
    // The time is there to catch a trail that starts late, after the call has returned.
    StepSeconds(1.0f);
    EXPECT_FALSE(particles.isPlaying());
}

TEST_F(GuideLine, AssignPathWithoutBothEndsLogsAndLeavesTheLockAndTheTrailAlone) {
    engine::ParticleSystem& particles = FollowTrail();
    struct Case {
        const char* name;
        engine::Transform* from;
        engine::Transform* to;
    };
    const std::vector<Case> cases = {
        {"no start", nullptr, &target->transform()},
        {"no end", &player->transform(), nullptr},
        {"neither", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for every case, so the count of 1 belongs to this call alone.
        log->Clear();
        manager->m_PlayerNode = c.from;
        manager->m_TargetNode = c.to;
        // Without arguments it draws between the two nodes set just above.
        manager->AssignPath();
        EXPECT_EQ(log->Count("The guide line needs a start and an end to draw between"), 1);
        EXPECT_TRUE(manager->canFindPath);
        EXPECT_FALSE(particles.isPlaying());
    }
    manager->hasFollowTrail = false;
    // The last case left both nodes null, so this also shows that FindPath finds the ends anew and
    // that the failed calls closed nothing.
    manager->FindPath();
    EXPECT_EQ(manager->pathLine->positions.size(), 2u) << "the guide still answers";
}

TEST_F(GuideLine, ALineDrawnBeforeTheGuidesFirstFrameFadesAndStaysItsLine) {
    // A second guide, asked for the line in the frame it is made, before its Start has run.
    PathManager& early = scene->CreateObject("Early Guide").AddComponent<PathManager>();
    early.FindPath();
    ASSERT_TRUE(early.pathLine);
    engine::LineRenderer* drawn = early.pathLine.Get();
    ASSERT_EQ(drawn->positions.size(), 2u);
    Step();
    EXPECT_EQ(early.pathLine.Get(), drawn) << "Start keeps the drawn line";
    // This guide's pathAlpha was not set by the test, so 0.5 is its default, still unfaded during
    // the hold.
    EXPECT_EQ(drawn->DrawnMaterial().GetFloat("_Alpha"), 0.5f);
    StepSeconds(3.0f);
    EXPECT_LE(drawn->DrawnMaterial().GetFloat("_Alpha"), 0.0f) << "faded with the guide";
    EXPECT_TRUE(early.canFindPath);
    // The reference turns false when its object is destroyed, which a raw pointer could not show.
    const engine::Ref<engine::LineRenderer> old = drawn;
    early.FindPath();
    EXPECT_FALSE(old) << "the next drawing replaces it";
}

TEST_F(GuideLine, SwitchedOffMidFadeItEndsTheFadeAndAnswersAgainWhenBackOn) {
    engine::ParticleSystem& particles = FollowTrail();
    // The follower's run of about nine metres at five metres a second takes some 1.8 s, so it is
    // still under way at 1.0 s and over by 2.2 s.
    for (const float offAfter : {1.0f, 2.2f}) {  // in the hold, and in the fade's steps
        SCOPED_TRACE(offAfter);
        manager->FindPath();
        ASSERT_FALSE(manager->canFindPath);
        StepSeconds(offAfter);
        // Read before the switch-off, which stops the trail and would hide whether it had been
        // running.
        const bool followerRan = particles.isPlaying();
        manager->gameObject().SetActive(false);
        // The follower redraws the line every frame it runs; this is the one it left.
        const engine::Ref<engine::LineRenderer> drawn = manager->pathLine;
        ASSERT_TRUE(drawn);
        // Switching off ends the fade within the call, with no step needed to release the lock or
        // clear the line.
        EXPECT_TRUE(manager->canFindPath);
        EXPECT_LE(drawn->DrawnMaterial().GetFloat("_Alpha"), 0.0f) << "the line shows nothing";
        EXPECT_FALSE(particles.isPlaying());

        // Switched off, it draws nothing and takes no lock.
        log->Clear();
        manager->FindPath();
        EXPECT_EQ(manager->pathLine.Get(), drawn.Get());
        EXPECT_TRUE(manager->canFindPath);
        EXPECT_EQ(log->Count("The guide line 'Guide Line' is switched off; nothing is drawn"), 1);

        // Frames pass while the guide is off, so it is brought back after a real pause and not
        // within the same frame.
        StepSeconds(0.5f);
        manager->gameObject().SetActive(true);
        manager->FindPath();
        EXPECT_FALSE(drawn) << "back on, it draws a fresh line";
        EXPECT_FALSE(manager->canFindPath);
        EXPECT_TRUE(particles.isPlaying());
        // Lets the new fade run out, so the second case begins with the lock open.
        StepSeconds(3.0f);
        EXPECT_TRUE(manager->canFindPath);
        // In the second case the follower has already arrived, so its trail is not expected to be
        // playing at the switch-off.
        if (offAfter < 2.0f) {
            EXPECT_TRUE(followerRan) << "the first case cuts the follower's run";
        }
    }
}

}  // namespace
