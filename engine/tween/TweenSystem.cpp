#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

TweenSystem::TweenSystem(World& world) : world_(world) {
    world.AddPhaseHook(FramePhase::Animation, SystemOrder::Tweens, [this] { Run(); });
}

Tween& TweenSystem::Add(Object& target, float duration) {
    auto tween = std::make_unique<Tween>();
    tween->serial_ = nextSerial_++;
    tween->target_ = Ref<Object>(&target);
    if (auto* component = dynamic_cast<Component*>(&target)) {
        tween->owner_ = Ref<GameObject>(&component->gameObject());
    } else if (auto* object = dynamic_cast<GameObject*>(&target)) {
        tween->owner_ = Ref<GameObject>(object);
    }
    tween->duration_ = std::max(duration, 0.0f);
    tweens_.push_back(std::move(tween));
    return *tweens_.back();
}

template <class Visit>
int TweenSystem::ForMatching(const Object& object, std::string_view* id, Visit visit) {
    int count = 0;
    // By index: a completion callback run by `visit` may add tweens.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& tween = *tweens_[i];
        if (!tween.killed_ && tween.Matches(object) && (id == nullptr || tween.id_ == *id)) {
            visit(tween);
            ++count;
        }
    }
    return count;
}

int TweenSystem::Restart(const Object& object, std::string_view id) {
    return ForMatching(object, &id, [](Tween& t) { t.Rewind(); });
}

int TweenSystem::Kill(const Object& object, std::string_view id) {
    return ForMatching(object, &id, [](Tween& t) { t.killed_ = true; });
}

int TweenSystem::Kill(const Object& object) {
    return ForMatching(object, nullptr, [](Tween& t) { t.killed_ = true; });
}

int TweenSystem::KillAll(std::string_view id) {
    int count = 0;
    for (auto& tween : tweens_) {
        if (!tween->killed_ && tween->id_ == id) {
            tween->killed_ = true;
            ++count;
        }
    }
    return count;
}

int TweenSystem::SetPlaying(const Object& object, std::string_view id, bool playing) {
    return ForMatching(object, &id, [playing](Tween& t) { t.playing_ = playing; });
}

Tween* TweenSystem::Find(std::uint64_t serial) {
    for (auto& tween : tweens_) {
        if (tween->serial_ == serial && !tween->killed_) {
            return tween.get();
        }
    }
    return nullptr;
}

int TweenSystem::Count() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->killed_; }));
}

namespace {

/// A failing setter or callback is logged against the tween's object and the pass goes on.
/// Caught here rather than through World::Guarded, which would cost a call wrapper for every
/// tween of every frame.
void LogFailure(const Tween& tween, const Object* target, const char* what) {
    const auto* component = dynamic_cast<const Component*>(target);
    Log::Error(std::string("Exception in the tween \"") + tween.Id() + "\" of " +
               (component != nullptr ? "'" + component->name() + "'" : std::string("?")) + ": " +
               what);
}

}  // namespace

void TweenSystem::Run() {
    const TimeState& time = world_.Clock();
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween& tween = *tweens_[i];
        if (tween.killed_) {
            continue;
        }
        const Object* target = tween.target_.Get();
        if (target == nullptr) {
            // The target is gone: nothing is written to it and nobody is called back.
            tween.killed_ = true;
            continue;
        }
        const float dt = tween.unscaled_ ? time.unscaledDeltaTime : time.deltaTime;
        bool completed = false;
        try {
            completed = tween.Advance(dt);
        } catch (const std::exception& e) {
            LogFailure(tween, target, e.what());
        }
        if (!completed) {
            continue;
        }
        if (tween.autoKill_) {
            tween.killed_ = true;
        }
        if (tween.onComplete_) {
            // An auto-killed tween is already out of reach here: a callback that restarts by
            // id reaches only the tweens that are kept. The callback is copied, as it may
            // replace itself.
            const auto callback = tween.onComplete_;
            try {
                callback();
            } catch (const std::exception& e) {
                LogFailure(tween, tween.target_.Get(), e.what());
            }
        }
    }
    std::erase_if(tweens_, [](const auto& t) { return t->killed_; });
}

}  // namespace engine
