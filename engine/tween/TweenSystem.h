#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

/// Runs a world's tweens once per frame, in FramePhase::Animation: after Update and the timed
/// routines, so a tween started there moves in the same frame, and before LateUpdate, so
/// cameras and layout see this frame's values. Each tween advances by the frame's scaled time,
/// or its unscaled time when it asks for it.
///
/// Tweens made while the pass runs first move in the next frame. Killed and completed tweens
/// are removed at the end of the pass; a callback may start, restart or kill tweens freely.
class TweenSystem final : public WorldSystem {
public:
    explicit TweenSystem(World& world);

    /// A tween of `target` from its current value (read by `get` when the tween begins, after
    /// its delay) to `to` over `duration` seconds, written through `set`.
    template <class T>
    Tween& To(Object& target, std::function<T()> get, std::function<void(const T&)> set, T to,
              float duration) {
        return Make<T>(target, std::move(get), std::move(set), std::nullopt, to, duration);
    }
    /// As To, from a fixed start value, which is written as soon as the tween begins.
    template <class T>
    Tween& FromTo(Object& target, std::function<void(const T&)> set, T from, T to, float duration) {
        return Make<T>(target, {}, std::move(set), from, to, duration);
    }

    /// A tween of a value held by `owner`, read by `get(owner)` and written by
    /// `set(owner, value)`; from `from` when given, else from the value when the tween begins.
    /// The owner is reached only while the tween runs, which is only while the owner lives.
    template <class T, class Owner, class Get, class Set>
    Tween& Of(Owner& owner, Get get, Set set, std::optional<T> from, T to, float duration) {
        Owner* self = &owner;
        return Make<T>(
            owner, [self, get] { return get(*self); },
            [self, set](const T& value) { set(*self, value); }, from, to, duration);
    }

    /// Restarts every tween of `object` (or of the components of a game object) with this id:
    /// its delay and its first round come again, from its fixed start value or from the value
    /// as it then stands. Returns how many.
    int Restart(const Object& object, std::string_view id);
    /// Removes every tween of `object` with this id, where it stands. Returns how many.
    int Kill(const Object& object, std::string_view id);
    /// Removes every tween of `object`.
    int Kill(const Object& object);
    /// Restarts or removes one tween.
    void Restart(Tween& tween) { tween.Rewind(); }
    void Kill(Tween& tween) { tween.killed_ = true; }
    /// Removes every tween with this id, whatever its object.
    int KillAll(std::string_view id);
    /// Plays or pauses the tweens of `object` with this id, where they stand. Returns how many.
    int SetPlaying(const Object& object, std::string_view id, bool playing);

    /// The tween with this serial while it is kept, else nullptr.
    Tween* Find(std::uint64_t serial);
    /// Tweens kept now (running, paused, delayed or completed and not removed).
    int Count() const;

private:
    template <class T>
    Tween& Make(Object& target, std::function<T()> get, std::function<void(const T&)> set,
                std::optional<T> from, T to, float duration) {
        struct Values {
            T from{};
            T to{};
        };
        auto values = std::make_shared<Values>();
        values->to = to;
        Tween& tween = Add(target, duration);
        if (from) {
            values->from = *from;
        } else {
            tween.capture_ = [values, get = std::move(get)] { values->from = get(); };
        }
        tween.apply_ = [values, set = std::move(set)](float eased) {
            set(Interpolate(values->from, values->to, eased));
        };
        return tween;
    }

    /// Straight-line blend, or along the sphere for rotations. Not clamped: overshooting
    /// eases go past the ends.
    template <class T>
    static T Interpolate(const T& a, const T& b, float t) {
        if constexpr (std::is_same_v<T, Quat>) {
            return glm::normalize(glm::slerp(a, b, t));
        } else {
            return a + (b - a) * t;
        }
    }

    Tween& Add(Object& target, float duration);
    template <class Visit>
    int ForMatching(const Object& object, std::string_view* id, Visit visit);
    void Run();

    World& world_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
