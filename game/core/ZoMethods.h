#pragma once

#include <cmath>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace game {

/// Small stateless helpers shared by several subsystems. All on the main thread.
class ZoMethods {
public:
    /// Puts `target` at the world position and world rotation of `AlighTo`, in one step.
    static void Align(engine::Transform& target, const engine::Transform& AlighTo);

    /// Frame-rate independent exponential approach: Lerp(source, target, 1 - e^(-speed * dt)).
    static float Damp(float source, float target, float speed, float dt);
    /// The same per component, with the blend factor clamped to [0, 1].
    static engine::Vec3 Damp(engine::Vec3 source, engine::Vec3 target, float speed, float dt);

    /// Turns `t` at once to face `target` about the vertical axis only.
    static void LookAt(engine::Vec3 target, engine::Transform& t);
    /// The same turn, approached by a spherical blend of 1 - e^(-frame time * Smoothness).
    static void LookAt(engine::Vec3 target, engine::Transform& t, float Smoothness);

    /// The element nearest to `from` (straight-line distance). Ties keep the earlier element;
    /// empty or destroyed elements are skipped; an empty array gives nullptr.
    template <class C>
    static engine::Transform* GetClosestTranfrom(const std::vector<engine::Ref<C>>& obj,
                                                 engine::Vec3 from) {
        engine::Transform* best = nullptr;
        float bestDistance = 0.0f;
        for (const engine::Ref<C>& element : obj) {
            C* item = element.Get();
            if (item == nullptr) {
                continue;
            }
            engine::Transform& t = item->transform();
            const float distance = engine::Distance(t.position(), from);
            // Only a strictly smaller distance replaces the candidate, so ties keep the first.
            if (best == nullptr || distance < bestDistance) {
                best = &t;
                bestDistance = distance;
            }
        }
        return best;
    }
    template <class C>
    static engine::Transform* GetClosestTranfrom(const std::vector<engine::Ref<C>>& obj,
                                                 const engine::Transform& from) {
        return GetClosestTranfrom(obj, from.position());
    }

    /// `p` when Condition holds, else `n`.
    template <class T>
    static T BoolCondition(bool Condition, T p, T n) {
        return Condition ? p : n;
    }

private:
    static engine::Quat FlatLookRotation(engine::Vec3 target, const engine::Transform& t);
};

}  // namespace game
