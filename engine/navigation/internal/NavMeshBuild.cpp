#include "engine/navigation/internal/NavMeshBuild.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"

namespace engine::nav_detail {
namespace {

struct Marking {
    bool ignore = false;
    bool renderersCount = false;  // below a modifier: meshes of renderers count
    int area = NavMesh::kWalkableArea;
};

// The nearest enabled modifier on the object, or above it with applyToChildren, decides.
Marking MarkingOf(const GameObject& object) {
    bool own = true;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent(), own = false) {
        const auto* modifier = t->gameObject().GetComponent<NavMeshModifier>();
        if (modifier == nullptr || !modifier->enabled() || (!own && !modifier->applyToChildren)) {
            continue;
        }
        Marking marking;
        marking.ignore = modifier->ignoreFromBuild;
        marking.renderersCount = true;
        if (modifier->overrideArea && modifier->area >= 0 && modifier->area < NavMesh::kMaxAreas) {
            marking.area = modifier->area;
        }
        return marking;
    }
    return {};
}

void AddCollider(GeometryCollector& out, const Collider& collider, int area) {
    const Transform& t = collider.transform();
    const ColliderShape shape = collider.Shape();
    const Vec3 scale = glm::abs(t.lossyScale());
    const float largest = std::max({scale.x, scale.y, scale.z});
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            out.AddBox(shape.size,
                       t.localToWorldMatrix() * glm::translate(Mat4(1.0f), shape.center), area);
            break;
        case ColliderShape::Kind::Sphere:
            out.AddSphere(shape.radius * largest,
                          glm::translate(Mat4(1.0f), t.TransformPoint(shape.center)) *
                              glm::mat4_cast(t.rotation()),
                          area);
            break;
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(shape.direction, 0, 2);
            const float along = scale[axis];
            float across = 0.0f;
            for (int i = 0; i < 3; ++i) {
                across = i == axis ? across : std::max(across, scale[i]);
            }
            // The builder's capsule runs along Y; turn it onto the collider's axis.
            Quat toAxis(1.0f, 0.0f, 0.0f, 0.0f);
            if (axis == 0) {
                toAxis = glm::angleAxis(glm::radians(-90.0f), Vec3(0, 0, 1));
            } else if (axis == 2) {
                toAxis = glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0));
            }
            out.AddCapsule(shape.radius * across, shape.height * along,
                           glm::translate(Mat4(1.0f), t.TransformPoint(shape.center)) *
                               glm::mat4_cast(t.rotation() * toAxis),
                           area);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (shape.vertices == nullptr || shape.triangles == nullptr) {
                break;
            }
            const Mat4 toWorld = t.localToWorldMatrix();
            std::vector<Vec3> points;
            points.reserve(shape.vertices->size());
            for (const Vec3& p : *shape.vertices) {
                points.push_back(Vec3(toWorld * Vec4(p, 1.0f)));
            }
            out.Add(points, *shape.triangles, area);
            break;
        }
    }
}

// Whatever moves is left out of the build whole: a body (dynamic or kinematic, however it is set
// this frame), an agent, an animated object or the player, on the object or above it. Otherwise
// a character standing somewhere while the mesh is built would leave a hole there for good.
bool Moves(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (o.CompareTag("Player") || o.GetComponent<Rigidbody>() != nullptr ||
            o.GetComponent<NavMeshAgent>() != nullptr || o.GetComponent<Animator>() != nullptr) {
            return true;
        }
    }
    return false;
}

BuildSettings SettingsOf(const NavMeshSettings* found) {
    BuildSettings s;
    if (found != nullptr) {
        s.agentRadius = found->agentRadius;
        s.agentHeight = found->agentHeight;
        s.agentClimb = found->agentClimb;
        s.agentSlope = found->agentSlope;
        s.cellSize = found->cellSize;
        s.minRegionArea = found->minRegionArea;
    }
    // NaN fails every comparison, so each value falls back to its default first.
    const BuildSettings defaults;
    auto clamp = [](float v, float fallback, float lo, float hi) {
        return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
    };
    s.cellSize = clamp(s.cellSize, defaults.cellSize, 0.02f, 1.0f);
    s.agentRadius = clamp(s.agentRadius, defaults.agentRadius, 0.0f, 10.0f);
    s.agentHeight = clamp(s.agentHeight, defaults.agentHeight, s.cellSize, 20.0f);
    s.agentClimb = clamp(s.agentClimb, defaults.agentClimb, 0.0f, s.agentHeight);
    s.agentSlope = clamp(s.agentSlope, defaults.agentSlope, 0.0f, 89.0f);
    s.minRegionArea = clamp(s.minRegionArea, defaults.minRegionArea, 0.0f, 10000.0f);
    return s;
}

}  // namespace

unsigned short FlagsOfMask(int areaMask) {
    return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu);
}

BuildInput GatherGeometry(World& world) {
    BuildInput input;
    const std::vector<Scene*> scenes = world.Scenes().ScenesWithKeptObjects();
    const NavMeshSettings* settings = nullptr;
    for (Scene* scene : scenes) {
        for (const auto& object : scene->Objects()) {
            if (!object->activeInHierarchy()) {
                continue;
            }
            const auto* own = object->GetComponent<NavMeshSettings>();
            if (settings == nullptr && own != nullptr && own->enabled()) {
                settings = own;
            }
        }
    }
    input.settings = SettingsOf(settings);
    GeometryCollector out(input);
    for (Scene* scene : scenes) {
        for (const auto& object : scene->Objects()) {
            if (!object->activeInHierarchy()) {
                continue;
            }
            const Marking marking = MarkingOf(*object);
            if (marking.ignore || Moves(*object)) {
                continue;
            }
            for (const Collider* collider : object->GetComponents<Collider>()) {
                if (collider->enabled() && !collider->isTrigger) {
                    AddCollider(out, *collider, marking.area);
                }
            }
            if (marking.renderersCount) {
                out.AddRenderers(*object, marking.area);
            }
        }
    }
    return input;
}

namespace {

struct RecastParts {
    rcHeightfield* heightfield = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastParts() {
        rcFreeHeightField(heightfield);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

}  // namespace

Result<BuiltMesh> BuildNavMesh(const BuildInput& input) {
    BuiltMesh built;
    built.settings = input.settings;
    const int vertexCount = static_cast<int>(input.vertices.size() / 3);
    if (input.TriangleCount() == 0) {
        return built;
    }
    const BuildSettings& s = input.settings;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellSize * 0.5f;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(input.vertices.data(), vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // A grid this large would take gigabytes; such a scene needs a coarser cell size.
    if (static_cast<long long>(cfg.width) * cfg.height > 64ll * 1024 * 1024) {
        return Error("the scenes are too large for the cell size");
    }

    rcContext context(false);
    RecastParts parts;
    parts.heightfield = rcAllocHeightfield();
    if (!rcCreateHeightfield(&context, *parts.heightfield, cfg.width, cfg.height, cfg.bmin,
                             cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&context, input.vertices.data(), vertexCount, input.triangles.data(),
                              input.areas.data(), input.TriangleCount(), *parts.heightfield,
                              cfg.walkableClimb)) {
        return Error("the geometry could not be rasterised");
    }
    rcFilterLowHangingWalkableObstacles(&context, cfg.walkableClimb, *parts.heightfield);
    rcFilterLedgeSpans(&context, cfg.walkableHeight, cfg.walkableClimb, *parts.heightfield);
    rcFilterWalkableLowHeightSpans(&context, cfg.walkableHeight, *parts.heightfield);

    parts.compact = rcAllocCompactHeightfield();
    parts.contours = rcAllocContourSet();
    parts.polys = rcAllocPolyMesh();
    parts.detail = rcAllocPolyMeshDetail();
    if (!rcBuildCompactHeightfield(&context, cfg.walkableHeight, cfg.walkableClimb,
                                   *parts.heightfield, *parts.compact) ||
        !rcErodeWalkableArea(&context, cfg.walkableRadius, *parts.compact) ||
        !rcBuildDistanceField(&context, *parts.compact) ||
        !rcBuildRegions(&context, *parts.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&context, *parts.compact, cfg.maxSimplificationError, cfg.maxEdgeLen,
                         *parts.contours) ||
        !rcBuildPolyMesh(&context, *parts.contours, cfg.maxVertsPerPoly, *parts.polys) ||
        !rcBuildPolyMeshDetail(&context, *parts.polys, *parts.compact, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *parts.detail)) {
        return Error("the mesh could not be built from the geometry");
    }
    if (parts.polys->npolys == 0) {
        return built;
    }
    if (parts.polys->nverts >= 0xffff) {
        return Error("the mesh has too many vertices for the cell size");
    }
    for (int i = 0; i < parts.polys->npolys; ++i) {
        const int area = parts.polys->areas[i] - 1;  // Recast ids are 1 + the area index
        parts.polys->flags[i] = AreaFlag(std::clamp(area, 0, NavMesh::kMaxAreas - 1));
    }

    dtNavMeshCreateParams params{};
    params.verts = parts.polys->verts;
    params.vertCount = parts.polys->nverts;
    params.polys = parts.polys->polys;
    params.polyAreas = parts.polys->areas;
    params.polyFlags = parts.polys->flags;
    params.polyCount = parts.polys->npolys;
    params.nvp = parts.polys->nvp;
    params.detailMeshes = parts.detail->meshes;
    params.detailVerts = parts.detail->verts;
    params.detailVertsCount = parts.detail->nverts;
    params.detailTris = parts.detail->tris;
    params.detailTriCount = parts.detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, parts.polys->bmin);
    rcVcopy(params.bmax, parts.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        return Error("the mesh data could not be made");
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    if (mesh == nullptr || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Error("the mesh could not be set up");
    }
    built.mesh = std::move(mesh);
    return built;
}

}  // namespace engine::nav_detail
