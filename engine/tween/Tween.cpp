#include "engine/tween/Tween.h"

#include <utility>

namespace engine {

Tween& Tween::SetId(std::string id) {
    id_ = std::move(id);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // The delay of a tween that has not begun yet is still ahead of it.
    if (!begun_) {
        delayLeft_ = seconds;
    }
    delay_ = seconds;
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    loops_ = count < 0 ? -1 : count;
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    unscaled_ = unscaled;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    autoKill_ = autoKill;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

Tween& Tween::Pause() {
    playing_ = false;
    return *this;
}

Tween& Tween::Play() {
    playing_ = true;
    return *this;
}

void Tween::Rewind() {
    delayLeft_ = delay_;
    roundTime_ = 0.0f;
    completedLoops_ = 0;
    complete_ = false;
    playing_ = true;
    if (capture_) {
        // A tween without a fixed start goes from wherever the value stands when it begins
        // again, so "to 1" after "to 0" plays from 0.
        begun_ = false;
    } else if (begun_) {
        WriteRound(0.0f);
    }
}

bool Tween::Advance(float dt) {
    if (!playing_ || complete_ || loops_ == 0) {
        return false;
    }
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0.0f) {
            return false;
        }
        dt = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    if (!begun_) {
        begun_ = true;
        if (capture_) {
            capture_();
        }
    }
    roundTime_ += dt;
    while (roundTime_ >= duration_) {
        ++completedLoops_;
        if (loops_ > 0 && completedLoops_ >= loops_) {
            complete_ = true;
            roundTime_ = 0.0f;
            // The end of the last round: the start value after an even number of ping-pongs.
            const bool backwards =
                loopType_ == LoopType::PingPong && (completedLoops_ - 1) % 2 == 1;
            apply_(Evaluate(ease_, backwards ? 0.0f : 1.0f));
            return true;
        }
        if (duration_ <= 0.0f) {
            // An endless tween without length runs one round a frame instead of spinning.
            roundTime_ = 0.0f;
            break;
        }
        roundTime_ -= duration_;
    }
    WriteRound(roundTime_);
    return false;
}

void Tween::WriteRound(float roundTime) {
    float progress = duration_ > 0.0f ? roundTime / duration_ : 1.0f;
    if (loopType_ == LoopType::PingPong && completedLoops_ % 2 == 1) {
        progress = 1.0f - progress;
    }
    apply_(Evaluate(ease_, progress));
}

bool Tween::Matches(const Object& object) const {
    return target_.Get() == &object || static_cast<const Object*>(owner_.Get()) == &object;
}

}  // namespace engine
