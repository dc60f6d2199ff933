#include "engine/navigation/NavMeshSystem.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <future>

#include "engine/core/Background.h"
#include "engine/core/LoadBudget.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/internal/NavMeshBuild.h"
#include "engine/render/DebugDraw.h"
#include "engine/scene/SceneManager.h"

namespace engine {

using nav_detail::BuildInput;
using nav_detail::BuiltMesh;

namespace {

// Longest route, in polygons, that one search may return. Detour cuts a longer one to its first
// 512 polygons, so it does not end on the destination's polygon and reads as partial.
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
// Size of the search's node pool. A search that runs out of nodes still returns the best route
// found so far, which then ends short of the destination.
constexpr int kQueryNodes = 4096;
constexpr int kFirstCrowdCapacity = 32;
// An object moved by other code this far or less keeps its agent's path; further is a jump.
constexpr float kFollowDistance = 1.0f;
// Within this of the end of its path an agent with no stopping distance has arrived.
constexpr float kArrivedDistance = 0.05f;

struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

// Detour takes a point as three floats in a row, so this and the `&v.x` style arguments below rely
// on Vec3 storing x, y and z contiguously. The pointer is good only while the vector lives.
const float* F(const Vec3& v) {
    return &v.x;
}
Vec3 V(const float* f) {
    return Vec3(f[0], f[1], f[2]);
}

dtQueryFilter FilterOf(int areaMask) {
    dtQueryFilter filter;
    // A polygon passes when it shares at least one flag with the mask. With nothing excluded, the
    // include flags alone decide.
    filter.setIncludeFlags(nav_detail::FlagsOfMask(areaMask));
    filter.setExcludeFlags(0);
    return filter;
}

// Each scene by its address and its first root object: a scene made again at the same address
// reads as a change.
struct SceneMark {
    const Scene* scene = nullptr;
    ObjectId first;
    friend bool operator==(const SceneMark&, const SceneMark&) = default;
};

}  // namespace

struct NavMeshSystem::Impl {
    struct AgentRecord {
        NavMeshAgent* agent = nullptr;
        int crowdIndex = -1;  // -1: not on the mesh (or no mesh)
        bool wantsPath = false;
        bool arrived = false;
        Vec3 written{0.0f};  // the position last given to the object
        // The destination of the path in the corridor, and the mesh it was planned on.
        Vec3 planned{0.0f};
        int plannedOn = -1;
        // The length of the path as the last step left it; negative once the path changed.
        float remaining = -1.0f;
    };

    explicit Impl(World& w) : world(w) {}

    World& world;
    // The scene set as last seen; looked at again only when the scene manager's version moved.
    std::uint64_t sceneSetVersion = ~std::uint64_t{0};
    std::vector<SceneMark> marks;
    struct BuildResult {
        BuiltMesh built;
        std::string error;
    };
    std::future<BuildResult> building;
    // A build in slices (LoadBudget) runs on the main thread instead, a piece at each poll while
    // the frame's budget lasts.
    std::unique_ptr<nav_detail::SlicedBuild> sliced;
    nav_detail::BuildSettings slicedSettings;
    bool rebuildWanted = false;
    std::unique_ptr<BuiltMesh> current;  // null until the first build is in place
    // Meshes taken out of use, freed by the next build on its worker thread: their memory came
    // from that thread's allocator, and giving it back from the main thread costs a frame.
    std::vector<std::unique_ptr<BuiltMesh>> retired;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    int crowdCapacity = kFirstCrowdCapacity;
    float crowdRadius = 0.0f;
    std::vector<int> filterMasks{NavMesh::AllAreas};  // crowd filter type -> area mask
    std::vector<AgentRecord> agents;
    int installs = 0;
    // The corners of an agent's path while its length is summed.
    mutable std::array<Vec3, kMaxCorners> cornerScratch;

    // ---- Builds ----

    std::vector<SceneMark> CurrentMarks() {
        sceneSetVersion = world.Scenes().SceneSetVersion();
        std::vector<SceneMark> result;
        for (Scene* scene : world.Scenes().ScenesWithKeptObjects()) {
            SceneMark mark{scene, {}};
            if (!scene->Roots().empty()) {
                mark.first = scene->Roots().front()->gameObject().Id();
            }
            result.push_back(mark);
        }
        return result;
    }

    bool Building() const { return building.valid() || sliced != nullptr; }

    static BuildResult ResultOf(Result<BuiltMesh> built,
                                const nav_detail::BuildSettings& settings) {
        BuildResult result;
        if (built) {
            result.built = std::move(built).Value();
        } else {
            // What cannot be built leaves a mesh without polygons in place.
            result.built.settings = settings;
            result.error = built.Error();
        }
        return result;
    }

    void StartBuild() {
        if (Building()) {
            rebuildWanted = true;  // the build in flight is stale; it is thrown away
            return;
        }
        rebuildWanted = false;
        BuildInput input = nav_detail::GatherGeometry(world);
        if (world.System<LoadBudget>().Sliced()) {
            retired.clear();  // made on this thread, so freed here at no extra cost
            slicedSettings = input.settings;
            sliced = std::make_unique<nav_detail::SlicedBuild>(std::move(input));
            return;
        }
        building = RunInBackground(
            [input = std::move(input), retiredMeshes = std::move(retired)]() mutable {
                retiredMeshes.clear();
                return ResultOf(nav_detail::BuildNavMesh(input), input.settings);
            });
    }

    // Advances a build in slices by what is left of this frame's budget, or to its end when
    // `wait`; true once it is done.
    bool AdvanceSliced(bool wait) {
        LoadBudget& budget = world.System<LoadBudget>();
        while (!sliced->Done() && (wait || budget.Left())) {
            budget.Spend(sliced->Step());
        }
        return sliced->Done();
    }

    // The finished build's outcome; the build in flight is over after it.
    BuildResult TakeBuild() {
        if (sliced == nullptr) {
            return building.get();
        }
        BuildResult result = ResultOf(sliced->Take(), slicedSettings);
        sliced.reset();
        return result;
    }

    // Puts a finished build in place, notices changed scenes; runs on the main thread.
    void Poll(bool wait) {
        const bool ready =
            sliced != nullptr
                ? AdvanceSliced(wait)
                : building.valid() && (wait || building.wait_for(std::chrono::seconds(0)) ==
                                                   std::future_status::ready);
        if (ready) {
            BuildResult result = TakeBuild();
            if (rebuildWanted) {
                retired.push_back(std::make_unique<BuiltMesh>(std::move(result.built)));
                StartBuild();
            } else {
                for (const auto& [level, text] : result.built.notes) {
                    Log::Write(level, text);
                }
                if (!result.error.empty()) {
                    Log::Error("Navigation mesh not built: " + result.error);
                }
                Install(std::make_unique<BuiltMesh>(std::move(result.built)));
            }
        }
        if (world.Scenes().SceneSetVersion() != sceneSetVersion) {
            NoticeSceneSet();
        }
        if (wait && Building()) {
            Poll(true);
        }
    }

    // A scene was loaded or unloaded since the last look: a new build, and when a scene went,
    // no mesh until it is in place.
    void NoticeSceneSet() {
        std::vector<SceneMark> now = CurrentMarks();
        if (now == marks) {
            return;
        }
        const bool removed = std::any_of(marks.begin(), marks.end(), [&](const SceneMark& m) {
            return std::find(now.begin(), now.end(), m) == now.end();
        });
        marks = std::move(now);
        if (removed) {
            DropMesh();
        }
        StartBuild();
    }

    void DropMesh() {
        for (AgentRecord& r : agents) {
            r.crowdIndex = -1;
        }
        crowd.reset();
        query.reset();
        if (current != nullptr) {
            retired.push_back(std::move(current));
        }
    }

    void Install(std::unique_ptr<BuiltMesh> built) {
        DropMesh();
        current = std::move(built);
        current->notes.clear();
        ++installs;
        if (current->mesh == nullptr) {
            return;
        }
        query.reset(dtAllocNavMeshQuery());
        if (query == nullptr || dtStatusFailed(query->init(current->mesh.get(), kQueryNodes))) {
            Log::Error("Navigation mesh queries could not be set up");
            query.reset();
            return;
        }
        MakeCrowd();
    }

    // (Re)creates the crowd large enough for every agent and puts them all on the mesh.
    void MakeCrowd() {
        for (AgentRecord& r : agents) {
            r.crowdIndex = -1;
        }
        crowd.reset();
        if (query == nullptr) {
            return;
        }
        int count = 0;
        crowdRadius = 1.0f;
        for (const AgentRecord& r : agents) {
            if (r.agent != nullptr) {
                ++count;
                crowdRadius = std::max(crowdRadius, r.agent->radius);
            }
        }
        while (crowdCapacity < count) {
            crowdCapacity *= 2;
        }
        crowd.reset(dtAllocCrowd());
        if (crowd == nullptr || !crowd->init(crowdCapacity, crowdRadius, current->mesh.get())) {
            Log::Error("Navigation agents could not be set up");
            crowd.reset();
            return;
        }
        for (size_t i = 0; i < filterMasks.size(); ++i) {
            *crowd->getEditableFilter(static_cast<int>(i)) = FilterOf(filterMasks[i]);
        }
        // Steering around others samples two rings of seven directions, refined twice. The
        // crowd's default refines five times, which made avoidance the largest part of an
        // agent's step; each refinement halves the sampling radius, so the last three moved
        // the chosen velocity by less than a quarter of the first radius together.
        dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
        avoidance.adaptiveDepth = 2;
        crowd->setObstacleAvoidanceParams(0, &avoidance);
        for (AgentRecord& r : agents) {
            if (r.agent != nullptr) {
                Place(r, PositionOf(*r.agent));
            }
        }
    }

    // ---- Point queries ----

    Vec3 HalfExtents(float scale = 1.0f) const {
        // Half the size of the search box. An agent height of 1.8 gives 2 metres each way; a
        // height of 3 gives (2, 3, 2), and the scale of 5 used for far destinations turns that
        // into (10, 15, 10).
        const float h = current != nullptr ? current->settings.agentHeight : 2.0f;
        return Vec3(2.0f * scale, std::max(2.0f, h) * scale, 2.0f * scale);
    }

    bool Nearest(Vec3 point, const dtQueryFilter& filter, Vec3 halfExtents, dtPolyRef& ref,
                 Vec3& nearest) const {
        ref = 0;
        if (query == nullptr || dtStatusFailed(query->findNearestPoly(F(point), F(halfExtents),
                                                                      &filter, &ref, &nearest.x))) {
            return false;
        }
        // A search that finds no polygon in the box still succeeds, with a reference of 0, so the
        // status alone does not show a miss. `nearest` is meaningful only when this returns true.
        return ref != 0;
    }

    // ---- Agents ----

    static Vec3 PositionOf(const NavMeshAgent& agent) {
        // With updatePosition the object's transform decides, which is how moves by other code are
        // noticed. Without it the object may be elsewhere, so the agent's own position counts.
        return agent.updatePosition ? agent.transform().position() : agent.position_;
    }

    // Each distinct mask takes one crowd filter type and keeps it, so agents with equal masks
    // share a type and the indices stay valid when the crowd is recreated. Past Detour's limit the
    // answer is type 0, the AllAreas entry.
    int FilterIndex(int areaMask) {
        for (size_t i = 0; i < filterMasks.size(); ++i) {
            if (filterMasks[i] == areaMask) {
                return static_cast<int>(i);
            }
        }
        if (filterMasks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
            return 0;
        }
        filterMasks.push_back(areaMask);
        if (crowd != nullptr) {
            *crowd->getEditableFilter(static_cast<int>(filterMasks.size() - 1)) =
                FilterOf(areaMask);
        }
        return static_cast<int>(filterMasks.size() - 1);
    }

    dtCrowdAgentParams ParamsOf(AgentRecord& r) {
        const NavMeshAgent& a = *r.agent;
        dtCrowdAgentParams p{};
        // The floors keep zero or negative field values out of the crowd. ParamsOf runs every step
        // for agents on the mesh, so changes to these fields take effect without registering
        // again.
        p.radius = std::max(0.01f, a.radius);
        p.height = std::max(0.01f, a.height);
        p.maxAcceleration = std::max(0.0f, a.acceleration);
        // A top speed of 0 makes the agent slow down within its acceleration while the corridor,
        // and so the path, stays.
        p.maxSpeed = a.isStopped || r.arrived ? 0.0f : std::max(0.0f, a.speed);
        // Both ranges grow with the agent: a radius of 0.5 looks 6 metres around for neighbours
        // and walls, and up to 15 metres ahead for shortcuts.
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.separationWeight = 2.0f;
        p.obstacleAvoidanceType = 0;
        p.queryFilterType = static_cast<unsigned char>(FilterIndex(a.areaMask));
        return p;
    }

    // Puts the agent on the mesh near `position`; plans its path again when it has one.
    void Place(AgentRecord& r, Vec3 position) {
        r.remaining = -1.0f;
        if (r.crowdIndex >= 0) {
            crowd->removeAgent(r.crowdIndex);
            r.crowdIndex = -1;
        }
        if (crowd == nullptr) {
            return;
        }
        if (r.agent->radius > crowdRadius) {
            MakeCrowd();  // places this agent too
            return;
        }
        dtPolyRef ref = 0;
        Vec3 nearest;
        const dtQueryFilter filter = FilterOf(r.agent->areaMask);
        if (!Nearest(position, filter, HalfExtents(), ref, nearest)) {
            return;
        }
        const dtCrowdAgentParams params = ParamsOf(r);
        r.crowdIndex = crowd->addAgent(F(nearest), &params);
        if (r.crowdIndex < 0) {
            crowdCapacity *= 2;
            MakeCrowd();
            return;
        }
        r.agent->position_ = nearest;
        if (r.wantsPath) {
            Plan(r);
        }
    }

    // Whether an agent that had arrived still has, with `target` as its new destination. A
    // follower asks for the spot of what it follows every frame; taking each ask as a new
    // journey would give it full speed for a step every frame and walk it into its target. The
    // straight line is the shortest way, so an agent farther than its stopping distance from
    // the target never counts as there; one whose route is longer is sent on by the next step,
    // which measures the route.
    static bool StillArrived(const AgentRecord& r, Vec3 target) {
        const NavMeshAgent& a = *r.agent;
        return r.arrived &&
               glm::distance(a.position_, target) <= std::max(a.stoppingDistance, kArrivedDistance);
    }

    // Plans the path to the agent's destination at once, replacing the crowd's corridor.
    bool Plan(AgentRecord& r) {
        r.remaining = -1.0f;
        dtCrowdAgent* ag = crowd->getEditableAgent(r.crowdIndex);
        const dtQueryFilter& filter = *crowd->getFilter(ag->params.queryFilterType);
        dtPolyRef targetRef = 0;
        Vec3 target;
        // A destination off the mesh is walked to as near as the mesh allows.
        if (!Nearest(r.agent->destination_, filter, HalfExtents(), targetRef, target) &&
            !Nearest(r.agent->destination_, filter, HalfExtents(5.0f), targetRef, target)) {
            crowd->resetMoveTarget(r.crowdIndex);
            return false;
        }
        r.arrived = StillArrived(r, target);
        r.planned = r.agent->destination_;
        r.plannedOn = installs;
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->targetRef == targetRef &&
            ag->corridor.getPathCount() > 0 && ag->corridor.getLastPoly() == targetRef) {
            // The same end polygon: slide the end of the path instead of planning anew.
            ag->corridor.moveTargetPosition(F(target), query.get(), &filter);
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            return true;
        }
        dtPolyRef path[kMaxPathPolys];
        int count = 0;
        const dtPolyRef start = ag->corridor.getFirstPoly();
        if (dtStatusFailed(query->findPath(start, targetRef, ag->npos, F(target), &filter, path,
                                           &count, kMaxPathPolys)) ||
            count == 0) {
            crowd->resetMoveTarget(r.crowdIndex);
            r.plannedOn = -1;
            return false;
        }
        Vec3 end = target;
        if (path[count - 1] != targetRef) {
            query->closestPointOnPoly(path[count - 1], F(target), &end.x, nullptr);
        }
        ag->corridor.setCorridor(F(end), path, count);
        ag->boundary.reset();
        ag->partial = path[count - 1] != targetRef;
        ag->targetRef = targetRef;
        dtVcopy(ag->targetPos, F(end));
        ag->targetPathqRef = DT_PATHQ_INVALID;
        ag->targetReplan = false;
        ag->targetReplanTime = 0.0f;
        ag->targetState = DT_CROWDAGENT_TARGET_VALID;
        return true;
    }

    const dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const {
        // Null covers every way of being off the mesh: not registered, no crowd, or no polygon
        // near enough. Callers treat them alike.
        if (agent.slot_ < 0 || crowd == nullptr) {
            return nullptr;
        }
        const int index = agents[static_cast<size_t>(agent.slot_)].crowdIndex;
        return index >= 0 ? crowd->getAgent(index) : nullptr;
    }

    static bool Pending(const dtCrowdAgent& ag) {
        // Plan sets the valid state directly, so these states appear when the crowd itself
        // replans, for example after a corridor has become invalid.
        return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
               ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
               ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }
    static bool HasPath(const dtCrowdAgent& ag) {
        return ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.corridor.getPathCount() > 0;
    }

    float Remaining(const dtCrowdAgent& ag) const {
        if (!HasPath(ag)) {
            return 0.0f;
        }
        int count = 0;
        query->findStraightPath(ag.npos, ag.corridor.getTarget(), ag.corridor.getPath(),
                                ag.corridor.getPathCount(), &cornerScratch[0].x, nullptr, nullptr,
                                &count, kMaxCorners);
        float length = 0.0f;
        for (int i = 1; i < count; ++i) {
            length += glm::distance(cornerScratch[i - 1], cornerScratch[i]);
        }
        return length;
    }

    // ---- The fixed step ----

    void Step() {
        Poll(false);
        const float dt = world.Clock().fixedDeltaTime;
        for (AgentRecord& r : agents) {
            if (r.agent == nullptr) {
                continue;
            }
            NavMeshAgent& a = *r.agent;
            if (crowd == nullptr) {
                a.desiredVelocity_ = a.velocity_ = Vec3(0.0f);
                a.position_ = PositionOf(a);
                continue;
            }
            const Vec3 at = PositionOf(a);
            if (r.crowdIndex < 0) {
                Place(r, at);  // an agent off the mesh tries again every step
            } else if (a.updatePosition && glm::distance(at, r.written) > 1e-4f) {
                Follow(r, at);
            }
            if (r.crowdIndex >= 0) {
                const dtCrowdAgentParams params = ParamsOf(r);
                crowd->updateAgentParameters(r.crowdIndex, &params);
            }
        }
        if (crowd == nullptr) {
            return;
        }
        crowd->update(dt, nullptr);
        for (AgentRecord& r : agents) {
            if (r.agent == nullptr) {
                continue;
            }
            NavMeshAgent& a = *r.agent;
            if (r.crowdIndex < 0) {
                a.desiredVelocity_ = a.velocity_ = Vec3(0.0f);
                a.position_ = PositionOf(a);
                continue;
            }
            const dtCrowdAgent& ag = *crowd->getAgent(r.crowdIndex);
            const bool hasPath = HasPath(ag);
            r.remaining = Remaining(ag);
            r.arrived = hasPath && r.remaining <= std::max(a.stoppingDistance, kArrivedDistance);
            a.position_ = V(ag.npos);
            a.velocity_ = V(ag.vel);
            a.desiredVelocity_ = r.arrived || a.isStopped ? Vec3(0.0f) : V(ag.nvel);
            if (a.updatePosition) {
                a.transform().SetPosition(a.position_);
                r.written = a.position_;
            }
            const Vec3 flat(a.velocity_.x, 0.0f, a.velocity_.z);
            if (a.updateRotation && glm::length(flat) > 0.01f) {
                a.transform().SetRotation(RotateTowards(a.transform().rotation(),
                                                        LookRotation(flat), a.angularSpeed * dt));
            }
        }
    }

    // The object was moved by other code: a short move carries the agent along its path, a
    // long one places it anew.
    void Follow(AgentRecord& r, Vec3 at) {
        r.remaining = -1.0f;
        dtCrowdAgent* ag = crowd->getEditableAgent(r.crowdIndex);
        if (glm::distance(at, V(ag->npos)) > kFollowDistance) {
            Place(r, at);
            return;
        }
        const dtQueryFilter& filter = *crowd->getFilter(ag->params.queryFilterType);
        if (ag->corridor.movePosition(F(at), query.get(), &filter)) {
            dtVcopy(ag->npos, ag->corridor.getPos());
        }
    }
};

NavMeshSystem::NavMeshSystem(World& world) : impl_(std::make_unique<Impl>(world)) {
    world.AddPhaseHook(FramePhase::FixedStep, SystemOrder::Navigation, [this] { impl_->Step(); });
    // Scenes loaded or unloaded after the frame's fixed steps start their build this frame.
    world.AddPhaseHook(FramePhase::FrameEnd, SystemOrder::Navigation,
                       [this] { impl_->Poll(false); });
    // No scenes have been seen yet, so this starts the first build at once when any are loaded.
    impl_->Poll(false);
}

NavMeshSystem::~NavMeshSystem() {
    // The worker may still be running; waiting here keeps it from outliving the system.
    if (impl_->building.valid()) {
        impl_->building.wait();
    }
}

bool NavMeshSystem::CalculatePath(Vec3 from, Vec3 to, int areaMask, NavMeshPath& path) {
    impl_->Poll(false);
    path.ClearCorners();
    const dtQueryFilter filter = FilterOf(areaMask);
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    Vec3 start;
    Vec3 end;
    if (!impl_->Nearest(from, filter, impl_->HalfExtents(), startRef, start) ||
        (!impl_->Nearest(to, filter, impl_->HalfExtents(), endRef, end) &&
         !impl_->Nearest(to, filter, impl_->HalfExtents(5.0f), endRef, end))) {
        return false;
    }
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(impl_->query->findPath(startRef, endRef, F(start), F(end), &filter, polys,
                                              &count, kMaxPathPolys)) ||
        count == 0) {
        return false;
    }
    const bool partial = polys[count - 1] != endRef;
    if (partial) {
        impl_->query->closestPointOnPoly(polys[count - 1], F(end), &end.x, nullptr);
    }
    // The straight path has at most a corner at each end and one at each portal between the
    // polygons, so the caller's corners need no more room than that.
    path.corners.resize(static_cast<size_t>(std::min(count + 1, kMaxCorners)));
    int cornerCount = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(
            F(start), F(end), polys, count, &path.corners[0].x, nullptr, nullptr, &cornerCount,
            static_cast<int>(path.corners.size()))) ||
        cornerCount == 0) {
        path.corners.clear();
        return false;
    }
    path.corners.resize(static_cast<size_t>(cornerCount));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshSystem::SamplePosition(Vec3 position, NavMeshHit& hit, float maxDistance,
                                   int areaMask) {
    impl_->Poll(false);
    hit = NavMeshHit{};
    // Written as a negation so that NaN is rejected along with zero and negative distances.
    if (!(maxDistance > 0.0f)) {
        return false;
    }
    const dtQueryFilter filter = FilterOf(areaMask);
    // The cap keeps a huge or infinite distance from producing an unusable search box.
    const float reach = std::min(maxDistance, 1000.0f);
    dtPolyRef ref = 0;
    Vec3 nearest;
    if (!impl_->Nearest(position, filter, Vec3(reach), ref, nearest)) {
        return false;
    }
    // The search covers a box, whose corners lie farther away than its sides: with a reach of 2 a
    // corner is about 3.46 away. This check trims the result to a sphere.
    const float distance = glm::distance(position, nearest);
    if (distance > maxDistance) {
        return false;
    }
    unsigned char area = 0;
    impl_->current->mesh->getPolyArea(ref, &area);
    hit.position = nearest;
    hit.distance = distance;
    // The mesh stores areas one higher than the engine numbers them: a stored 1 is area 0 and a
    // stored 3 is area 2.
    hit.area = std::max(0, area - 1);
    hit.hit = true;
    return true;
}

namespace {

/// Calls `visit(tile, index)` for every ground polygon of the mesh (off-mesh links left out).
template <class Visit>
void ForEachGroundPolygon(const dtNavMesh& mesh, Visit visit) {
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // The tile table has room for the maximum number of tiles, and unused entries have no
        // header.
        if (tile == nullptr || tile->header == nullptr) {
            continue;
        }
        for (int p = 0; p < tile->header->polyCount; ++p) {
            // Off-mesh links have no entry in detailMeshes, so leaving them out also keeps the
            // index that Triangulation uses there within range.
            if (tile->polys[p].getType() != DT_POLYTYPE_OFFMESH_CONNECTION) {
                visit(*tile, p);
            }
        }
    }
}

bool HasLinkOnEdge(const dtMeshTile& tile, const dtPoly& poly, int edge) {
    for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile.links[k].next) {
        if (tile.links[k].edge == edge) {
            return true;
        }
    }
    return false;
}

}  // namespace

NavMeshTriangulation NavMeshSystem::Triangulation() {
    impl_->Poll(false);
    NavMeshTriangulation result;
    if (impl_->current == nullptr || impl_->current->mesh == nullptr) {
        return result;
    }
    ForEachGroundPolygon(*impl_->current->mesh, [&](const dtMeshTile& tile, int p) {
        const dtPoly& poly = tile.polys[p];
        const dtPolyDetail& detail = tile.detailMeshes[p];
        for (int j = 0; j < detail.triCount; ++j) {
            // Each detail triangle takes four bytes: three corner numbers and a byte of edge
            // flags, which is not read here.
            const unsigned char* tri = &tile.detailTris[(detail.triBase + j) * 4];
            for (int k = 0; k < 3; ++k) {
                // Corner numbers below vertCount mean the polygon's own vertices, and higher ones
                // continue into the detail vertices. With 4 polygon vertices, corner 2 is polygon
                // vertex 2 and corner 5 is detail vertex vertBase + 1.
                const float* v =
                    tri[k] < poly.vertCount
                        ? &tile.verts[poly.verts[tri[k]] * 3]
                        : &tile.detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
                // Vertices are not shared between triangles, so the indices simply count up and
                // there are three vertices for each entry in areas.
                result.indices.push_back(static_cast<int>(result.vertices.size()));
                result.vertices.push_back(V(v));
            }
            result.areas.push_back(std::max(0, poly.getArea() - 1));
        }
    });
    return result;
}

bool NavMeshSystem::IsReady() {
    impl_->Poll(false);
    return impl_->current != nullptr && !impl_->Building();
}

void NavMeshSystem::WaitUntilReady() {
    impl_->Poll(true);
}

void NavMeshSystem::Rebuild() {
    // Recording the present scenes first keeps the next Poll from seeing the same change and
    // asking for a second build. The mesh in place goes on answering queries meanwhile.
    impl_->marks = impl_->CurrentMarks();
    impl_->StartBuild();
}

int NavMeshSystem::BuildsInstalled() const {
    return impl_->installs;
}

NavMeshSystem::TileCounts NavMeshSystem::TilesInPlace() const {
    if (impl_->current == nullptr) {
        return {};
    }
    return {impl_->current->tilesBaked, impl_->current->tilesBuilt};
}

void NavMeshSystem::DrawDebugLines() {
    if (impl_->current == nullptr || impl_->current->mesh == nullptr) {
        return;
    }
    auto& draw = impl_->world.System<DebugDraw>();
    constexpr Color kEdge{0.1f, 0.8f, 0.9f, 1.0f};
    constexpr Color kInner{0.1f, 0.5f, 0.6f, 0.5f};
    const Vec3 lift(0.0f, 0.05f, 0.0f);
    ForEachGroundPolygon(*impl_->current->mesh, [&](const dtMeshTile& tile, int p) {
        const dtPoly& poly = tile.polys[p];
        for (int j = 0; j < poly.vertCount; ++j) {
            const Vec3 a = V(&tile.verts[poly.verts[j] * 3]) + lift;
            const Vec3 b = V(&tile.verts[poly.verts[(j + 1) % poly.vertCount] * 3]) + lift;
            const unsigned short nei = poly.neis[j];
            bool border = nei == 0;
            bool drawn = border || nei > static_cast<unsigned short>(p + 1);
            if ((nei & DT_EXT_LINK) != 0) {
                // An edge on the side of a tile: a border unless it leads into the next tile,
                // and then drawn from the tile on its west or south side.
                border = !HasLinkOnEdge(tile, poly, j);
                const int side = nei & 0xff;
                drawn = border || side == 0 || side == 2;
            }
            // Shared edges are met twice; draw them once.
            if (drawn) {
                draw.Add(a, b, border ? kEdge : kInner, 0.0f);
            }
        }
    });
}

void NavMeshSystem::Register(NavMeshAgent& agent) {
    auto& agents = impl_->agents;
    auto free = std::find_if(agents.begin(), agents.end(),
                             [](const Impl::AgentRecord& r) { return r.agent == nullptr; });
    if (free == agents.end()) {
        free = agents.insert(agents.end(), Impl::AgentRecord{});
    }
    *free = Impl::AgentRecord{};
    // The record and the agent must be filled in before Place, which reads the radius and mask
    // through the record and may recreate the crowd, counting this agent too.
    free->agent = &agent;
    agent.slot_ = static_cast<int>(free - agents.begin());
    agent.system_ = this;
    agent.position_ = agent.transform().position();
    free->written = agent.position_;
    impl_->Place(*free, agent.position_);
}

void NavMeshSystem::Unregister(NavMeshAgent& agent) {
    // A second call finds the slot already given up and does nothing.
    if (agent.slot_ < 0) {
        return;
    }
    Impl::AgentRecord& r = impl_->agents[static_cast<size_t>(agent.slot_)];
    if (r.crowdIndex >= 0 && impl_->crowd != nullptr) {
        impl_->crowd->removeAgent(r.crowdIndex);
    }
    r = Impl::AgentRecord{};
    agent.slot_ = -1;
    agent.system_ = nullptr;
    agent.desiredVelocity_ = agent.velocity_ = Vec3(0.0f);
}

bool NavMeshSystem::SetDestination(NavMeshAgent& agent, Vec3 target) {
    impl_->Poll(false);
    Impl::AgentRecord& r = impl_->agents[static_cast<size_t>(agent.slot_)];
    agent.destination_ = target;
    r.wantsPath = true;
    if (impl_->crowd == nullptr) {
        return impl_->Building();  // planned once the mesh is in place
    }
    if (r.crowdIndex < 0) {
        impl_->Place(r, Impl::PositionOf(agent));
        return r.crowdIndex >= 0 && Impl::HasPath(*impl_->crowd->getAgent(r.crowdIndex));
    }
    if (r.plannedOn == impl_->installs && r.planned == target &&
        Impl::HasPath(*impl_->crowd->getAgent(r.crowdIndex))) {
        // Asked again for the path it has: planning anew would find the same.
        r.arrived = Impl::StillArrived(r, target);
        return true;
    }
    return impl_->Plan(r);
}

bool NavMeshSystem::Warp(NavMeshAgent& agent, Vec3 position) {
    Impl::AgentRecord& r = impl_->agents[static_cast<size_t>(agent.slot_)];
    // Cleared before Place, which would otherwise plan a path to the old destination from the new
    // position.
    r.wantsPath = false;
    r.arrived = false;
    impl_->Place(r, position);
    const bool onMesh = r.crowdIndex >= 0;
    const Vec3 placed = onMesh ? agent.position_ : position;
    agent.position_ = placed;
    agent.desiredVelocity_ = agent.velocity_ = Vec3(0.0f);
    if (agent.updatePosition) {
        agent.transform().SetPosition(placed);
        // Recorded so that the next step does not take this move for one made by other code.
        r.written = placed;
    }
    return onMesh;
}

void NavMeshSystem::ResetPath(NavMeshAgent& agent) {
    Impl::AgentRecord& r = impl_->agents[static_cast<size_t>(agent.slot_)];
    r.wantsPath = false;
    r.arrived = false;
    r.remaining = -1.0f;
    if (r.crowdIndex >= 0) {
        impl_->crowd->resetMoveTarget(r.crowdIndex);
    }
}

bool NavMeshSystem::PathPending(const NavMeshAgent& agent) const {
    if (const dtCrowdAgent* ag = impl_->CrowdAgent(agent)) {
        return Impl::Pending(*ag);
    }
    // Waiting for the mesh: the path is planned once it is in place.
    const Impl::AgentRecord& r = impl_->agents[static_cast<size_t>(agent.slot_)];
    return r.wantsPath && impl_->Building();
}

bool NavMeshSystem::HasPath(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl_->CrowdAgent(agent);
    return ag != nullptr && Impl::HasPath(*ag);
}

NavMeshPathStatus NavMeshSystem::PathStatus(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl_->CrowdAgent(agent);
    if (ag == nullptr || !Impl::HasPath(*ag)) {
        return NavMeshPathStatus::PathInvalid;
    }
    // Plan keeps the wanted polygon in targetRef even when the corridor stops short of it, so
    // comparing the two shows whether the path is partial.
    return ag->corridor.getLastPoly() == ag->targetRef ? NavMeshPathStatus::PathComplete
                                                       : NavMeshPathStatus::PathPartial;
}

float NavMeshSystem::RemainingDistance(const NavMeshAgent& agent) const {
    const dtCrowdAgent* ag = impl_->CrowdAgent(agent);
    if (ag == nullptr) {
        return 0.0f;
    }
    const float known = impl_->agents[static_cast<size_t>(agent.slot_)].remaining;
    return known >= 0.0f ? known : impl_->Remaining(*ag);
}

bool NavMeshSystem::IsOnNavMesh(const NavMeshAgent& agent) const {
    return impl_->CrowdAgent(agent) != nullptr;
}

}  // namespace engine
