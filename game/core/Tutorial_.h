#pragma once

#include "engine/cameras/Camera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace game {

/// The tutorial pointer, a HUD element (a pointing hand) that sits every frame over a point of
/// the 3D scene, or glides back and forth between the screen points of two scene points, to
/// show the player where to touch or go. The element's position becomes the screen point as
/// the camera gives it (pixels from the bottom-left corner, depth as the third coordinate); a
/// widget is placed with its pivot on that point.
class Tutorial_ final : public engine::Behaviour {
public:
    /// Glides per second between the two targets: 0.5 takes 2 s from the first to the second.
    float Lerp_Speed = 0.0f;
    /// The pointer follows its targets only while this is true; enabling the component sets it.
    bool canMove = true;
    /// Offered to designers; nothing reads it.
    bool singleTargetStatus = false;
    engine::Ref<engine::Transform> singleTarget;
    /// True: glide between target_1 and target_2 as `cam` sees them; false: sit over
    /// singleTarget as the main camera sees it.
    bool multipleTarget = false;
    /// Required, with `cam`, in two-target mode.
    engine::Ref<engine::Transform> target_1;
    engine::Ref<engine::Transform> target_2;
    /// World units added to target_1's position, and to singleTarget's.
    engine::Vec3 offset_t1{0.0f};
    engine::Vec3 offset_t2{0.0f};
    engine::Ref<engine::Camera> cam;

    void OnEnable() override;
    void Update() override;

    void Target1(engine::Transform* target);
    void Target2(engine::Transform* target);
    void SingleTarget(engine::Transform* target);
    void MoveStatus(bool moveStatus);

private:
    void PlaceAt(const engine::Vec3& screenPoint);

    /// Game time spent in two-target mode; never reset, so the glide goes on where it stood.
    float timer = 0.0f;
};

}  // namespace game
