#pragma once

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/navigation/NavMesh.h"
#include "game/bot/DriveBot.h"
#include "game/bot/MenuBot.h"
#include "game/bot/PanelBot.h"
#include "game/bot/RideBot.h"

namespace game {

/// Plays the loaded level as a person with the stick would, for headless runs and tests: walks
/// the player to the nearest marked zone (an active TriggerEvents that does not bind the action
/// button), or with none to the map's target (the first active PathTarget), along the navigation
/// mesh's route, round walls and through doors, presses the action
/// button whenever it shows, skips cutscenes that may be skipped (and waits out the others),
/// reads conversations through with the continue button and, once the
/// mission-complete panel has shown for a second, presses its main button (the "Submit"
/// shortcut, as Enter does). While a story panel is open it stands still and turns a page
/// every kReadPage seconds; the colouring and dress panels it leaves to PanelBot, and while the
/// bicycle is active RideBot rides it (DriveBot drives the car). Call Step before
/// every World::Tick; it only sets the movement axes and presses buttons, so the game runs as it
/// does for a player.
class ZoneBot {
public:
    explicit ZoneBot(engine::World& world) : world_(world), menu_(world) {}

    /// Decides the coming frame's input, `dt` seconds after the previous Step.
    void Step(float dt);

    /// Sets the movement axes for walking from `from` towards `target` as seen through the main
    /// camera (the stick pushed all the way); without a main camera, along the world axes.
    static void SteerTowards(engine::Vec3 from, engine::Vec3 target);
    /// Lets go of the stick.
    static void Release();
    /// While a cutscene plays: presses its skip button when it shows and otherwise waits it out.
    /// True while a cutscene plays, so that the bot neither walks nor presses anything else.
    static bool SkipCutscene();
    /// Presses the HUD's action button when it shows; whether it did.
    static bool PressActionButton();
    /// The point to steer at for walking from `from` to `target`: the first corner of the
    /// navigation route that is not yet reached; `target` itself while there is no route (the
    /// mesh is still being built).
    static engine::Vec3 NextCorner(engine::Vec3 from, engine::Vec3 target,
                                   engine::NavMeshPath& path);
    /// Distance from `a` to `b` along the ground, their heights left out.
    static float GroundDistance(engine::Vec3 a, engine::Vec3 b);
    /// Degrees from `mover`'s facing to `point`, both flattened onto the ground, positive to the
    /// right; 0 with the point straight above or below the mover.
    static float AngleTo(const engine::Transform& mover, engine::Vec3 point);

    /// While a story panel is open: turns its page forward every kReadPage seconds, as long as
    /// the forward button takes presses. Whether a story panel is open.
    bool ReadStory(float dt);

    /// Ground distance to a zone's centre below which the bot stops steering.
    static constexpr float kArrived = 0.3f;
    /// Ground distance at which a corner of the route counts as reached.
    static constexpr float kCornerReached = 0.4f;
    /// Seconds the mission-complete panel shows before the bot goes on.
    static constexpr float kReadReward = 1.0f;
    /// Seconds the bot looks at each spread of the story before turning the page.
    static constexpr float kReadPage = 1.5f;
    /// Seconds a fully typed dialogue line stands before the bot presses continue.
    static constexpr float kReadLine = 0.5f;

private:
    /// While a conversation runs: lets go of the stick and presses the dialogue box's continue
    /// button (its "Submit" shortcut) once each line has been typed and read. Whether one runs.
    bool ReadDialogue(float dt);

    engine::World& world_;
    /// Goes through the splash, the main menu and the level selection first.
    MenuBot menu_;
    float rewardShown_ = 0.0f;
    float pageShown_ = 0.0f;
    float lineShown_ = 0.0f;
    engine::NavMeshPath route_;
    DriveBot drive_;
    RideBot ride_;
    PanelBot panels_{world_};
};

}  // namespace game
