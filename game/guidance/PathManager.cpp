#include "game/guidance/PathManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

constexpr float kFadeStep = 0.05f;
// Where the follow object counts as having reached a corner, metres.
constexpr float kCornerReached = 1.0f;

engine::GameObject* FindActiveWithTag(std::string_view tag) {
    for (engine::Scene* scene : engine::World::Current().Scenes().LoadedScenes()) {
        for (const auto& object : scene->Objects()) {
            if (object->activeInHierarchy() && object->CompareTag(tag)) {
                return &*object;
            }
        }
    }
    return nullptr;
}

// Where the guide line starts: the walking player or, while the player drives the car or rides
// the bicycle (the player's object is switched off then), the vehicle.
engine::GameObject* RouteStart() {
    if (engine::GameObject* player = FindActiveWithTag("Player")) {
        return player;
    }
    if (const GameManager* manager = GameManager::Instance()) {
        for (engine::GameObject* vehicle : {manager->PlayerCar.Get(), manager->Cycle.Get()}) {
            if (vehicle != nullptr && vehicle->activeInHierarchy()) {
                return vehicle;
            }
        }
    }
    return nullptr;
}

std::vector<engine::Ref<PathTarget>> ActiveTargets() {
    std::vector<engine::Ref<PathTarget>> found;
    for (engine::Scene* scene : engine::World::Current().Scenes().LoadedScenes()) {
        for (const auto& object : scene->Objects()) {
            if (!object->activeInHierarchy()) {
                continue;
            }
            if (PathTarget* target = object->GetComponent<PathTarget>();
                target != nullptr && target->enabled()) {
                found.emplace_back(target);
            }
        }
    }
    return found;
}

}  // namespace

void PathManager::Start() {
    // A line drawn before this first frame (from an event list run earlier in the frame the
    // guide came on) stays the current one, so its fade and the next drawing reach it.
    if (!pathLine) {
        InitPath();
    }
}

void PathManager::OnDisable() {
    // Only deactivating the object stops the routines; a guide merely disabled fades on.
    if (gameObject().activeInHierarchy()) {
        return;
    }
    if (fadesRunning_ > 0) {
        fadesRunning_ = 0;
        SetAlpha(std::min(pathAlpha, 0.0f));  // as at the fade's end: nothing shows
        canFindPath = true;
    }
    if (following_) {
        following_ = false;
        if (engine::ParticleSystem* trail = pathTrail.Get()) {
            trail->Stop();
        }
    }
}

void PathManager::UpdateLineMaterial() {
    *lineMaterial_ = pathMaterial;
}

void PathManager::InitPath() {
    engine::GameObject& line = gameObject().scene().CreateObject("PathLine");
    // The ribbon faces along the object's forward axis; turned about X, that axis points up
    // and the line lies flat on the ground.
    line.transform().SetRotation(engine::Euler({-90.0f, 0.0f, 0.0f}));
    auto& renderer = line.AddComponent<engine::LineRenderer>();
    UpdateLineMaterial();
    renderer.sharedMaterial = lineMaterial_;
    renderer.textureMode = textreMode;
    renderer.alignment = engine::LineRenderer::Alignment::TransformZ;
    renderer.castShadows = false;
    renderer.receiveShadows = false;
    pathLine = &renderer;
    if (followObject) {
        pathTrail = followObject->GetComponentInChildren<engine::ParticleSystem>(true);
    }
}

void PathManager::DeletePath() {
    if (engine::LineRenderer* line = pathLine.Get()) {
        engine::World::Current().Destroy(line->gameObject());
    }
    pathLine = nullptr;
}

void PathManager::DrawRoute(const engine::Transform& source, const engine::Transform& destination) {
    // The line object is replaced on every draw; without the delete, old ribbons would stay in the
    // scene.
    DeletePath();
    InitPath();
    // A partial route ends somewhere short of the target and would lead the player astray; it
    // counts as no route, and the previous corners stand as they were drawn, already raised.
    if (engine::NavMesh::CalculatePath(source.position(), destination.position(),
                                       engine::NavMesh::AllAreas, path) &&
        path.status == engine::NavMeshPathStatus::PathComplete) {
        // Copied from the fresh result before raising, so pathOffset is added once per route and
        // does not build up over redraws: a corner at height 2 with offset 0.1 stays at 2.1.
        corners = path.corners;
        for (engine::Vec3& corner : corners) {
            corner.y += pathOffset;
        }
    }
    pathLine->startWidth = pathWidth;
    pathLine->endWidth = pathWidth;
    pathLine->SetPositions(corners);
}

bool PathManager::Draw(engine::Transform* source, engine::Transform* destination) {
    if (source == nullptr || destination == nullptr) {
        engine::Log::Error("The guide line needs a start and an end to draw between");
        return false;
    }
    // Switched off, the guide could not fade the line out, and it would stand for good.
    if (!gameObject().activeInHierarchy()) {
        engine::Log::Warning("The guide line '" + name() + "' is switched off; nothing is drawn");
        return false;
    }
    DrawRoute(*source, *destination);
    return static_cast<bool>(StartRoutine(ChangePathAlpha()));
}

void PathManager::AssignPath(engine::Transform* source, engine::Transform* destination) {
    Draw(source, destination);
}

void PathManager::AssignPath() {
    // The lock is taken only with a fade running to release it.
    if (!Draw(m_PlayerNode.Get(), m_TargetNode.Get())) {
        return;
    }
    canFindPath = false;
    if (engine::ParticleSystem* trail = pathTrail.Get()) {
        trail->Play();
    }
}

void PathManager::FindPath() {
    if (!canFindPath) {
        return;
    }
    engine::GameObject* player = RouteStart();
    if (player == nullptr) {
        engine::Log::Error("No Player TAG Found");
        return;
    }
    pathtargets = ActiveTargets();
    if (pathtargets.empty()) {
        engine::Log::Error("No Path Found");
        return;
    }
    m_PlayerNode = &player->transform();
    if (!Draw(&player->transform(), &pathtargets.front()->transform())) {
        return;
    }
    canFindPath = false;
    // The trail plays before the follower starts: a follower with no route to run ends at once
    // and stops it again.
    if (engine::ParticleSystem* trail = pathTrail.Get()) {
        trail->Play();
    }
    if (hasFollowTrail && followObject) {
        StartRoutine(FollowObject());
    }
}

void PathManager::SetAlpha(float alpha) {
    pathMaterial.SetFloat("_Alpha", alpha);
    UpdateLineMaterial();
}

engine::Routine PathManager::ChangePathAlpha() {
    ++fadesRunning_;
    SetAlpha(pathAlpha);
    co_await engine::WaitForSeconds(pathTime);
    // Counted in whole steps, so that rounding cannot add or drop the last one: from 0.5 that
    // is 0.5, 0.45, ..., 0.05 and 0, eleven in all.
    for (int step = 0;; ++step) {
        const float alpha = pathAlpha - kFadeStep * static_cast<float>(step);
        if (alpha <= -kFadeStep + 1e-4f) {
            break;
        }
        co_await engine::WaitForSeconds(kFadeStep);
        SetAlpha(alpha);
    }
    --fadesRunning_;
    canFindPath = true;
}

engine::Routine PathManager::FollowObject() {
    engine::GameObject& follower = *followObject;
    following_ = true;
    size_t index = 1;
    if (!corners.empty()) {
        follower.transform().SetPosition(corners.front());
    }
    follower.SetActive(true);
    // A fresh route may be shorter than the one the index was advanced on; an index past its
    // end counts as having passed the last corner.
    while (index != 0 && index < corners.size() && followObject) {
        engine::Transform& moving = followObject->transform();
        const engine::Vec3 corner = corners[index];
        moving.SetPosition(engine::MoveTowards(moving.position(), corner,
                                               followSpeed * engine::Time::deltaTime()));
        if (engine::Distance(moving.position(), corner) < kCornerReached) {
            index = (index + 1) % corners.size();
        }
        const PathTarget* target = pathtargets.empty() ? nullptr : pathtargets.front().Get();
        if (m_PlayerNode && target != nullptr) {
            DrawRoute(*m_PlayerNode, target->transform());
            pathLine->colorGradient = GradientColor;
        }
        co_await engine::NextFrame();
    }
    following_ = false;
    if (engine::ParticleSystem* trail = pathTrail.Get()) {
        trail->Stop();
    }
}

namespace {
const bool kRegistered = engine::RegisterType<PathManager, engine::Behaviour>(
    "PathManager", [](engine::TypeBuilder<PathManager>& t) {
        t.Field("m_PlayerNode", &PathManager::m_PlayerNode)
            .Field("m_TargetNode", &PathManager::m_TargetNode)
            .Field("pathOffset", &PathManager::pathOffset)
            .Field("pathWidth", &PathManager::pathWidth)
            .Field("pathTime", &PathManager::pathTime)
            .Field("pathAlpha", &PathManager::pathAlpha)
            .Field("followSpeed", &PathManager::followSpeed)
            .Field("GradientColor", &PathManager::GradientColor)
            .Field("pathMaterial", &PathManager::pathMaterial)
            .Field("textreMode", &PathManager::textreMode)
            .Field("hasFollowTrail", &PathManager::hasFollowTrail)
            .Field("followObject", &PathManager::followObject)
            .Field("canFindPath", &PathManager::canFindPath);
        t.Method("FindPath", &PathManager::FindPath)
            .Method("AssignPath", static_cast<void (PathManager::*)()>(&PathManager::AssignPath))
            .Method("DeletePath", &PathManager::DeletePath);
    });
}  // namespace

}  // namespace game
