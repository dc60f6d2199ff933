/*
 * Draws a round north-up map and an on-screen target marker by appending plain triangles and discs
 * to the HUD's draw list. AppendHudItems drives it all: it takes the tracked player's position as
 * the map's origin, fetches the cached ground triangles, then adds wedge, target and arrow in map
 * pixels. World XZ offsets become pixels through one scale, the map's radius over its range,
 * shared in meaning by the ground and ProjectToMap. The ground cache is mutable because drawing is
 * const, and is refilled when the navigation system's build count changes.
 */
#include "engine/navigation/NavigationOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshSystem.h"

namespace engine {
namespace {

// ---- Looks ----

constexpr Color kBackdrop{0.08f, 0.1f, 0.14f, 0.7f};
constexpr Color kGround{0.62f, 0.7f, 0.58f, 0.85f};
constexpr Color kHeading{1.0f, 1.0f, 1.0f, 0.28f};
constexpr Color kArrow{0.2f, 0.55f, 1.0f, 1.0f};
constexpr Color kTarget{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color kTargetPinned{1.0f, 0.6f, 0.1f, 1.0f};
/// Half the heading wedge's opening, in degrees.
constexpr float kHeadingHalfAngle = 32.0f;
/// Sizes as shares of the map's radius.
constexpr float kArrowLength = 0.14f;
constexpr float kTargetRadius = 0.07f;
/// Pixels of the on-screen marker's half size.
constexpr float kIndicatorHalf = 11.0f;

/// A direction on the north-up map (+X right, +Z up) from a world direction.
Vec2 OnMap(Vec3 direction) {
    const Vec2 flat(direction.x, direction.z);
    const float length = glm::length(flat);
    // A direction pointing straight up or down has no heading, so it falls back to north instead
    // of dividing by nearly zero.
    return length > 1e-5f ? flat / length : Vec2(0.0f, 1.0f);
}

// Positive angles turn clockwise on the north-up map: (0, 1) turned by 90 degrees gives (1, 0),
// north to east.
Vec2 Turned(Vec2 v, float degrees) {
    const float r = glm::radians(degrees);
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

// Scales the colour's own opacity instead of replacing it: 0.85 at an alpha of 0.5 gives 0.425.
Color Faded(Color color, float alpha) {
    return {color.x, color.y, color.z, color.w * alpha};
}

void AddTriangle(std::vector<UiDrawItem>& out, const RectTransform::Rect& clip, Color color, Vec2 a,
                 Vec2 b, Vec2 c) {
    UiDrawItem& item = out.emplace_back();
    item.shape = UiDrawItem::Shape::Triangle;
    // For a triangle the rect carries the clip area, while the corners go in `points`; a disc's
    // rect is its own bounds.
    item.rect = clip;
    item.color = color;
    item.points = {a, b, c};
}

void AddDisc(std::vector<UiDrawItem>& out, Vec2 centre, float radius, Color color) {
    UiDrawItem& item = out.emplace_back();
    item.shape = UiDrawItem::Shape::Circle;
    item.rect = {centre - Vec2(radius), centre + Vec2(radius)};
    item.color = color;
}

}  // namespace

// With range 25, radius 100 and rim 93 the scale is 4, so a point 50 m east lands at (200, 0) and
// is pinned to (93, 0). A range of zero or less puts every point at the centre. The rim must not
// be negative, which also keeps the division below from meeting a zero distance.
MapPoint ProjectToMap(Vec3 centre, Vec3 world, float range, float radius, float rim) {
    const float scale = range > 0.0f ? radius / range : 0.0f;
    MapPoint point{{(world.x - centre.x) * scale, (world.z - centre.z) * scale}, false};
    const float distance = glm::length(point.position);
    if (distance > rim) {
        point.position *= rim / distance;
        point.pinned = true;
    }
    return point;
}

void NavigationOverlay::Awake() {
    // Comparing with `this` lets the instance wake again without refusing itself. A refused
    // overlay stays disabled, and AppendHudItems draws nothing for it.
    if (NavigationOverlay* first = instance_.Get(); first != nullptr && first != this) {
        Log::Warning("A second NavigationOverlay on '" + gameObject().name() +
                     "' is refused: the one on '" + first->gameObject().name() +
                     "' is the HUD's navigation overlay.");
        SetEnabled(false);
        return;
    }
    instance_ = this;
}

std::optional<Vec2> NavigationOverlay::TargetIndicator(Vec2 screenSize) const {
    const Camera* view = camera.Get();
    const Transform* goal = target.Get();
    if (view == nullptr || goal == nullptr) {
        return std::nullopt;
    }
    const Vec3 seen = view->WorldToScreenPoint(goal->position());
    // Depth is tested before x and y are used, since a point behind the camera can still project
    // to coordinates within the screen.
    if (seen.z < view->nearClipPlane) {
        return std::nullopt;
    }
    // The camera projects onto the world's screen; the HUD may be drawn at another size.
    const Vec2 at =
        Vec2(seen.x, seen.y) * screenSize / Vec2(view->pixelWidth(), view->pixelHeight());
    if (at.x < 0.0f || at.y < 0.0f || at.x >= screenSize.x || at.y >= screenSize.y) {
        return std::nullopt;
    }
    return at;
}

const std::vector<Vec2>& NavigationOverlay::Ground() const {
    auto* navigation = World::Current().FindSystem<NavMeshSystem>();
    if (navigation == nullptr) {
        ground_.clear();
        return ground_;
    }
    // The cached count starts at -1, so the first call fetches even when no build has been
    // installed yet. The count is stored before the mesh is fetched: should the fetch itself put a
    // newer build in place, the next call sees a difference and fetches again.
    if (navigation->BuildsInstalled() != groundBuild_) {
        groundBuild_ = navigation->BuildsInstalled();
        const NavMeshTriangulation mesh = navigation->Triangulation();
        ground_.clear();
        ground_.reserve(mesh.indices.size());
        // Indices are expanded into plain points, so each run of three entries is one triangle.
        for (const int index : mesh.indices) {
            const Vec3& v = mesh.vertices[static_cast<size_t>(index)];
            ground_.emplace_back(v.x, v.z);
        }
    }
    return ground_;
}

void NavigationOverlay::AppendHudItems(const RectTransform::Rect& rect, float alpha,
                                       Vec2 screenSize, std::vector<UiDrawItem>& out) const {
    const Transform* tracked = player.Get();
    if (!enabled() || tracked == nullptr) {
        return;
    }
    const Vec2 centre = (rect.min + rect.max) * 0.5f;
    const float radius = 0.5f * std::min(rect.max.x - rect.min.x, rect.max.y - rect.min.y);
    // Guards the division by `range` below and skips an empty or inverted rect.
    if (radius <= 0.0f || range <= 0.0f) {
        return;
    }
    const RectTransform::Rect disc{centre - Vec2(radius), centre + Vec2(radius)};
    const Vec3 here = tracked->position();
    AddDisc(out, centre, radius, Faded(kBackdrop, alpha));

    // Ground: triangles wholly beyond the corners of the map's square are left out.
    const std::vector<Vec2>& ground = Ground();
    // One item per ground triangle, with room to spare for the wedge, target, arrow and marker
    // that may follow.
    out.reserve(out.size() + ground.size() / 3 + 6);
    const float scale = radius / range;
    const Vec2 origin(here.x, here.z);
    for (size_t i = 0; i + 2 < ground.size(); i += 3) {
        const Vec2 a = (ground[i] - origin) * scale;
        const Vec2 b = (ground[i + 1] - origin) * scale;
        const Vec2 c = (ground[i + 2] - origin) * scale;
        const Vec2 low = glm::min(a, glm::min(b, c));
        const Vec2 high = glm::max(a, glm::max(b, c));
        // Compares bounding boxes, not corners, so a large triangle that surrounds the map with
        // all its corners outside is kept.
        if (low.x > radius || low.y > radius || high.x < -radius || high.y < -radius) {
            continue;
        }
        AddTriangle(out, disc, Faded(kGround, alpha), centre + a, centre + b, centre + c);
    }

    if (const Camera* view = camera.Get()) {
        const Vec2 look = OnMap(view->transform().forward());
        AddTriangle(out, disc, Faded(kHeading, alpha), centre,
                    centre + Turned(look, -kHeadingHalfAngle) * radius,
                    centre + Turned(look, kHeadingHalfAngle) * radius);
    }

    if (const Transform* goal = target.Get()) {
        const float marker = kTargetRadius * radius;
        // The rim is drawn in by the marker's radius so that a pinned disc stays whole: at radius
        // 100 the marker is 7, its centre stops at 93 and its edge touches 100.
        const MapPoint at = ProjectToMap(here, goal->position(), range, radius, radius - marker);
        AddDisc(out, centre + at.position, marker,
                Faded(at.pinned ? kTargetPinned : kTarget, alpha));
    }

    const Vec2 facing = OnMap(tracked->forward());
    const float length = kArrowLength * radius;
    // The facing turned a quarter clockwise: north (0, 1) gives east (1, 0).
    const Vec2 side(facing.y, -facing.x);
    // At map radius 100 the tip lies 14 pixels ahead of the centre and the back corners 8.4 behind
    // it and 8.4 to either side.
    AddTriangle(out, disc, Faded(kArrow, alpha), centre + facing * length,
                centre - facing * (0.6f * length) + side * (0.6f * length),
                centre - facing * (0.6f * length) - side * (0.6f * length));

    // The marker over the target in the 3D view: a downward arrow just above the point.
    if (const std::optional<Vec2> over = TargetIndicator(screenSize)) {
        const Vec2 tip = *over + Vec2(0.0f, kIndicatorHalf);
        // Not bound to the map, so it takes a default rect instead of the map's clip. With +Y up,
        // the tip is 11 pixels above the target and the 22-pixel-wide base 33 above it.
        AddTriangle(out, {}, Faded(kTarget, alpha), tip,
                    tip + Vec2(kIndicatorHalf, 2.0f * kIndicatorHalf),
                    tip + Vec2(-kIndicatorHalf, 2.0f * kIndicatorHalf));
    }
}

namespace {
// Initialising this constant performs the registration. The ground cache and the instance are left
// out, being state made at run time.
const bool kRegistered = RegisterType<NavigationOverlay, Behaviour>(
    "NavigationOverlay", [](TypeBuilder<NavigationOverlay>& t) {
        t.Field("player", &NavigationOverlay::player)
            .Field("target", &NavigationOverlay::target)
            .Field("camera", &NavigationOverlay::camera)
            .Field("range", &NavigationOverlay::range);
    });
}  // namespace

}  // namespace engine
