#pragma once

#include <optional>
#include <vector>

#include "engine/cameras/Camera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

/// Where a world point lies on a round map, in pixels from the map's centre.
struct MapPoint {
    Vec2 position{0.0f};
    bool pinned = false;  ///< the point lay beyond `rim` and was pulled onto it
};

/// The map is north-up: world +X is right, world +Z is up, `range` metres from `centre` reach
/// `radius` pixels. A point further out than `rim` pixels is pinned to the rim along its
/// direction (heights are ignored).
MapPoint ProjectToMap(Vec3 centre, Vec3 world, float range, float radius, float rim);

/// The HUD's navigation overlay: a small round map where its object's RectTransform lies,
/// centred on the tracked player, with the walkable ground of the navigation mesh around it,
/// the player's arrow, the camera's heading as a wedge and the current target (pinned to the
/// rim while it is off the map). While the target is in front of the set camera and on screen,
/// a marker over it shows where it is in the 3D view.
///
/// There is one per world: the first to wake is the instance; a second one logs a warning and
/// switches itself off. With no tracked player the overlay draws nothing.
class NavigationOverlay final : public Behaviour, public HudGraphic {
public:
    /// The map's centre and the arrow; usually the walking player, the bicycle or the car.
    Ref<Transform> player;
    /// The mission's target; empty: no target shown.
    Ref<Transform> target;
    /// Gives the heading wedge and projects the on-screen marker; empty: neither is drawn.
    Ref<Camera> camera;
    /// Metres from the centre to the map's rim.
    float range = 25.0f;

    /// The world's overlay, or nullptr.
    static NavigationOverlay* Instance() { return instance_.Get(); }

    void SetPlayer(Transform* value) { player = Ref<Transform>(value); }
    void SetCamera(Camera* value) { camera = Ref<Camera>(value); }
    void SetTarget(Transform* value) { target = Ref<Transform>(value); }

    /// Stores the instance, or refuses a second one.
    void Awake() override;

    /// Where the target's marker goes on a screen of `screenSize` pixels: none when there is no
    /// target or camera, or the target is behind the camera or off the screen.
    std::optional<Vec2> TargetIndicator(Vec2 screenSize) const;

    void AppendHudItems(const RectTransform::Rect& rect, float alpha, Vec2 screenSize,
                        std::vector<UiDrawItem>& out) const override;

private:
    /// The ground's triangles on the world's XZ plane, refreshed when a new mesh is in place.
    const std::vector<Vec2>& Ground() const;

    mutable std::vector<Vec2> ground_;
    mutable int groundBuild_ = -1;

    static inline Ref<NavigationOverlay> instance_;
};

}  // namespace engine
