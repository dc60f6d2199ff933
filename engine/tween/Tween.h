#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"

namespace engine {

/// How a looping tween starts its next round: from the start again, or back the way it came.
enum class LoopType { Restart, PingPong };

/// One value moving from a start to an end over a duration, owned by the world's TweenSystem.
///
/// A tween belongs to a target object (the component or game object whose value it writes) and
/// stops, without writing again or calling back, the moment that object is destroyed. The
/// setters return the tween so that options chain right after it is made:
///   TweenFade(group, 0.0f, 0.5f).SetEase(Ease::OutQuad).SetId("IsClose");
/// A reference to a tween is good until the system removes it, at the end of the tween pass
/// in which it completed (unless kept with SetAutoKill(false)), was killed or lost its target;
/// code that looks for it later keeps its Serial() and asks TweenSystem::Find.
class Tween {
public:
    /// Ids let designers and code restart or kill every tween of an object that carries one.
    Tween& SetId(std::string id);
    Tween& SetEase(Ease ease);
    /// Seconds before the value starts to move; waited again on every restart, not per loop.
    Tween& SetDelay(float seconds);
    /// Rounds to run: 1 plays once, -1 forever.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// True: runs on unscaled time, so it moves while the time scale is 0.
    Tween& SetUnscaled(bool unscaled);
    /// False keeps the tween after it completes, so that it can be restarted; true (the
    /// default) removes it then.
    Tween& SetAutoKill(bool autoKill);
    /// Called once when the last round ends, after the end value is written.
    Tween& OnComplete(std::function<void()> callback);
    /// A paused tween keeps its place; Play resumes it.
    Tween& Pause();
    Tween& Play();

    std::uint64_t Serial() const { return serial_; }
    const std::string& Id() const { return id_; }
    bool IsPlaying() const { return playing_ && !complete_; }
    bool IsComplete() const { return complete_; }
    /// Rounds finished so far.
    int CompletedLoops() const { return completedLoops_; }

private:
    friend class TweenSystem;

    /// Writes the value for an eased progress (0 start, 1 end).
    using Apply = std::function<void(float)>;
    /// Takes the start value from the target, when the tween has no fixed one.
    using Capture = std::function<void()>;

    /// Back to the start: the delay and the first round come again. A fixed start value is
    /// written at once (if the tween had begun); otherwise the start is read again when the
    /// tween begins.
    void Rewind();
    /// Moves the tween on by dt seconds. Returns true when it completed during this call.
    bool Advance(float dt);
    void WriteRound(float roundTime);
    bool Matches(const Object& object) const;

    std::uint64_t serial_ = 0;
    Ref<Object> target_;
    Ref<GameObject> owner_;
    std::string id_;
    Apply apply_;
    Capture capture_;
    std::function<void()> onComplete_;
    Ease ease_ = Ease::OutQuad;
    LoopType loopType_ = LoopType::Restart;
    float duration_ = 0.0f;
    float delay_ = 0.0f;
    float delayLeft_ = 0.0f;
    float roundTime_ = 0.0f;
    int loops_ = 1;
    int completedLoops_ = 0;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool playing_ = true;
    bool begun_ = false;
    bool complete_ = false;
    bool killed_ = false;
};

}  // namespace engine
