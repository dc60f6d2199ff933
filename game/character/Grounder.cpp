/*
 * Samples the ground with one ray per probe point, then moves the passed transform towards the
 * average height and, if asked, the average normal. The object itself is not changed by a call, so
 * its settings can serve several characters.
 */
#include "game/character/Grounder.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugDraw.h"
#include "game/core/ZoMethods.h"

namespace game {

bool Grounder::Grounded(engine::Transform& m_Transform, float m_GroundCheckDistance,
                        float m_GroundCheckDistanceOffset, engine::LayerMask GroundMask) const {
    const engine::Vec3 p = m_Transform.position();
    const engine::Vec3 origin(p.x, p.y + m_GroundCheckDistance, p.z);
    const engine::Vec3 down(0.0f, -1.0f, 0.0f);
    // The extra start height is added back, so with 0.5 and 0.25 a ray is 0.75 long and ends 0.25
    // below its probe point.
    const float length = m_GroundCheckDistance + m_GroundCheckDistanceOffset;
    const engine::Quat rotation = m_Transform.rotation();

    // Seeding the sum with the current height is why the divisor below is the probe count plus
    // one.
    float heights = p.y;
    engine::Vec3 normals(0.0f);
    bool hitAny = false;
    for (const engine::Vec3& offset : GroundCheckOffset) {
        const engine::Vec3 start = origin + rotation * offset;
        engine::RaycastHit hit;
        const bool hitGround =
            length > 0.0f && engine::Physics::Raycast(start, down, hit, length, GroundMask,
                                                      engine::QueryTriggerInteraction::Ignore);
        if (hitGround) {
            heights += hit.point.y;
            normals += hit.normal;
            hitAny = true;
        } else {
            heights += p.y;
        }
        if (Debuging) {
            engine::DebugDraw::DrawRay(start, down * length,
                                       hitGround ? engine::kGreen : engine::kRed);
        }
    }
    // Also taken when there are no probe points, so the divisions below never see a zero count;
    // the transform stays untouched.
    if (!hitAny) {
        return false;
    }
    const float dt = engine::Time::deltaTime();
    // At height 1.0, with one probe hitting at 0.7 and another missing, the target is (1.0 + 0.7 +
    // 1.0) / 3 = 0.9.
    const float target = heights / static_cast<float>(GroundCheckOffset.size() + 1);
    m_Transform.SetPosition({p.x, ZoMethods::Damp(p.y, target, PositionSpeed, dt), p.z});

    const engine::Vec3 normal = normals / static_cast<float>(GroundCheckOffset.size());
    if (HandleRotation) {
        const engine::Quat tilted =
            engine::FromToRotation(m_Transform.up(), normal) * m_Transform.rotation();
        // At the default speed of 3, a 0.02 s frame covers 0.06 of the remaining tilt; the clamp
        // stops a long frame from overshooting.
        m_Transform.SetRotation(
            engine::Slerp(m_Transform.rotation(), tilted, engine::Clamp01(dt * RotationSpeed)));
    }
    return true;
}

namespace {
const bool kRegistered =
    engine::RegisterType<Grounder, engine::Asset>("Grounder", [](engine::TypeBuilder<Grounder>& t) {
        t.Field("HandleRotation", &Grounder::HandleRotation)
            .Field("PositionSpeed", &Grounder::PositionSpeed)
            .Field("RotationSpeed", &Grounder::RotationSpeed)
            .Field("GroundCheckOffset", &Grounder::GroundCheckOffset)
            .Field("Debuging", &Grounder::Debuging);
    });
}  // namespace

}  // namespace game
