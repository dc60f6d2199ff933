#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Singleton.h"
#include "game/guidance/PathTarget.h"

namespace game {

/// The guide line: a ribbon on the ground from the player to the active PathTarget along the
/// shortest route over the navigation mesh. It shows at pathAlpha for pathTime seconds, then
/// fades out in steps of 0.05 every 0.05 s; until the fade is over, FindPath is ignored. With a
/// follow trail, a small object with particles runs along the route ahead of the player while
/// the route and the line are rebuilt every frame. Level designers call FindPath, AssignPath
/// and DeletePath from event lists.
class PathManager final : public engine::Behaviour,
                          public Singleton<PathManager, InstanceLookup::SearchLoadedScenes> {
public:
    /// Start of the route: FindPath sets it to the player (or the vehicle the player is in);
    /// AssignPath() reads it.
    engine::Ref<engine::Transform> m_PlayerNode;
    /// End of the route for AssignPath(); set in the scene.
    engine::Ref<engine::Transform> m_TargetNode;
    /// Metres added to the height of every corner, so the line floats above the ground.
    float pathOffset = 0.0f;
    /// Metres, at both ends of the line.
    float pathWidth = 0.0f;
    /// Seconds the line holds at pathAlpha before it fades.
    float pathTime = 2.0f;
    /// The first value of the material's "_Alpha".
    float pathAlpha = 0.5f;
    /// Metres per second of the follow object.
    float followSpeed = 5.0f;
    /// Colour along the line while the follow object runs.
    engine::Gradient GradientColor;
    /// The lines' material. Every line the guide draws shares one copy of it, so the fade's
    /// "_Alpha" shows on all of them at once.
    engine::Material pathMaterial;
    engine::LineRenderer::TextureMode textreMode = engine::LineRenderer::TextureMode::Stretch;
    /// Whether FindPath starts the follow object.
    bool hasFollowTrail = false;
    /// Runs along the route; the first particle system in it or its children is the trail.
    engine::Ref<engine::GameObject> followObject;

    /// The current route's corners, raised by pathOffset.
    std::vector<engine::Vec3> corners;
    /// The last route query's result.
    engine::NavMeshPath path;
    engine::Ref<engine::LineRenderer> pathLine;
    /// FindPath may run: false from a drawing by FindPath or AssignPath() until its fade ends,
    /// or until the guide is switched off, which ends the fade.
    bool canFindPath = true;
    engine::Ref<engine::ParticleSystem> pathTrail;
    /// The active targets found by the last FindPath.
    std::vector<engine::Ref<PathTarget>> pathtargets;

    /// Sets up the line, unless one was drawn before this first frame.
    void Start() override;
    /// Deactivated, the guide's routines stop, and it does what their ends would have done: a
    /// fade under way ends (the line shows nothing, FindPath answers again) and a running
    /// follower's trail stops.
    void OnDisable() override;

    /// Draws the guide line from the object tagged "Player" (while the player is in the game
    /// manager's car or on its bicycle, from the vehicle) to the first active PathTarget and
    /// takes the lock; ignored while locked. Without a player or a target it logs an error and
    /// draws nothing.
    void FindPath();
    /// Draws a line between two transforms, without taking the lock. Without both it logs an
    /// error and draws nothing.
    void AssignPath(engine::Transform* source, engine::Transform* destination);
    /// Draws from m_PlayerNode to m_TargetNode, takes the lock and plays the trail; without
    /// both it logs an error and leaves the lock and the trail as they were.
    void AssignPath();
    /// Destroys the line's object at once, if there is one.
    void DeletePath();

private:
    /// Makes the "PathLine" object with its line renderer, lying flat and facing up.
    void InitPath();
    /// Draws and starts the fade; true when the fade runs, and so will release the lock. False,
    /// drawing nothing, without both ends or on a guide that is switched off.
    bool Draw(engine::Transform* source, engine::Transform* destination);
    /// A fresh line from `source` to `destination`; keeps the previous corners when there is no
    /// complete route between them (an unreachable target, no mesh).
    void DrawRoute(const engine::Transform& source, const engine::Transform& destination);
    engine::Routine ChangePathAlpha();
    engine::Routine FollowObject();
    void SetAlpha(float alpha);
    /// Brings the copy of pathMaterial that every line holds up to date with it.
    void UpdateLineMaterial();

    std::shared_ptr<engine::Material> lineMaterial_ = std::make_shared<engine::Material>();
    /// Fade routines running, and whether the follower runs; deactivating the guide stops both
    /// at once, without their ends.
    int fadesRunning_ = 0;
    bool following_ = false;
};

}  // namespace game
