/*
 * Turns a component's list of TweenEntry records into tweens of the world's TweenSystem, then
 * restarts or kills them, all at once or by id. MakeTweens builds them a single time: Make picks
 * the component to write to, and Between joins its getter and setter with the entry's converted
 * values. Serials are kept rather than pointers, so later calls look each tween up again and pass
 * over those already removed. The registrations at the end make the record, the list and the
 * methods known to the type registry by name.
 */
#include "engine/tween/TweenAnimation.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Needs a current world; Kill avoids this helper because it can run while there is none.
TweenSystem& Tweens() {
    return World::Current().System<TweenSystem>();
}

/// A tween of `owner` between the entry's values, converted to T by `convert`.
template <class T, class Owner, class Get, class Set, class Convert>
Tween& Between(Owner& owner, const TweenEntry& entry, Get get, Set set, Convert convert) {
    // An empty optional stands for no fixed start, so the tween takes the value found when it
    // begins: an alpha of 0.3 with `to` at 1 fades from 0.3 to 1.
    return Tweens().Of<T>(owner, get, set,
                          entry.useFrom ? std::optional<T>(convert(entry.from)) : std::nullopt,
                          convert(entry.to), entry.duration);
}

// Entries store every kind of value as a Vec4, and these converters take the parts a kind uses:
// (10, 20, 0, 0) becomes the anchored position (10, 20).
Vec3 Xyz(const Vec4& v) {
    return Vec3(v);
}
Vec2 Xy(const Vec4& v) {
    return Vec2(v);
}
float X(const Vec4& v) {
    return v.x;
}
Vec4 Xyzw(const Vec4& v) {
    return v;
}
// The first three numbers are Euler angles, not parts of a quaternion; w is ignored.
Quat Rotation(const Vec4& v) {
    return Euler(Vec3(v));
}

}  // namespace

void TweenAnimation::Start() {
    MakeTweens();
}

// The tweens are kept after completing and may write to another object that outlives this one, so
// they are killed here.
void TweenAnimation::OnDestroy() {
    Kill();
}

void TweenAnimation::MakeTweens() {
    // Restart and RestartById may come before Start, so whichever runs first builds the tweens and
    // the others find the flag set. Kill leaves the flag alone, so killed tweens are not built
    // again.
    if (made_) {
        return;
    }
    made_ = true;
    for (const TweenEntry& entry : tweens) {
        if (Tween* tween = Make(entry)) {
            // Auto-kill is off so that a completed tween can still be found by its serial and
            // restarted.
            tween->SetId(entry.id)
                .SetEase(entry.ease)
                .SetDelay(entry.delay)
                .SetLoops(entry.loops, entry.loopType)
                .SetUnscaled(entry.unscaled)
                .SetAutoKill(false);
            // A paused tween stays in the list and waits for a restart.
            if (!entry.autoPlay) {
                tween->Pause();
            }
            serials_.push_back(tween->Serial());
        }
    }
}

// Gives null, after a warning, when the object lacks the component that the kind writes to. The
// Transform kinds cannot fail this way. The tween belongs to the component it writes, so it stops
// when that component is destroyed.
Tween* TweenAnimation::Make(const TweenEntry& entry) {
    GameObject& object = entry.target ? *entry.target : gameObject();
    Transform& transform = object.transform();
    switch (entry.kind) {
        case TweenKind::LocalMove:
            return &Between<Vec3>(
                transform, entry, [](Transform& t) { return t.localPosition(); },
                [](Transform& t, Vec3 v) { t.SetLocalPosition(v); }, Xyz);
        case TweenKind::Move:
            return &Between<Vec3>(
                transform, entry, [](Transform& t) { return t.position(); },
                [](Transform& t, Vec3 v) { t.SetPosition(v); }, Xyz);
        case TweenKind::LocalScale:
            return &Between<Vec3>(
                transform, entry, [](Transform& t) { return t.localScale(); },
                [](Transform& t, Vec3 v) { t.SetLocalScale(v); }, Xyz);
        case TweenKind::LocalRotation:
            return &Between<Quat>(
                transform, entry, [](Transform& t) { return t.localRotation(); },
                [](Transform& t, Quat v) { t.SetLocalRotation(v); }, Rotation);
        case TweenKind::AnchoredPosition:
            if (auto* rect = object.GetComponent<RectTransform>()) {
                return &Between<Vec2>(
                    *rect, entry, [](RectTransform& r) { return r.anchoredPosition; },
                    [](RectTransform& r, Vec2 v) { r.anchoredPosition = v; }, Xy);
            }
            break;
        case TweenKind::Fade:
            if (auto* group = object.GetComponent<CanvasGroup>()) {
                return &Between<float>(
                    *group, entry, [](CanvasGroup& g) { return g.alpha; },
                    [](CanvasGroup& g, float v) { g.alpha = v; }, X);
            }
            break;
        // An Image is preferred; the Text is tinted only on an object without one.
        case TweenKind::Tint:
            if (auto* image = object.GetComponent<Image>()) {
                return &Between<Color>(
                    *image, entry, [](Image& i) { return i.color; },
                    [](Image& i, Color v) { i.color = v; }, Xyzw);
            }
            if (auto* text = object.GetComponent<Text>()) {
                return &Between<Color>(
                    *text, entry, [](Text& t) { return t.color; },
                    [](Text& t, Color v) { t.color = v; }, Xyzw);
            }
            break;
    }
    // Only the kinds that broke out of the switch get here, so the last branch of the message
    // stands for Tint. The remaining entries are still made.
    Log::Warning("The tween \"" + entry.id + "\" of " + gameObject().name() + " moves a " +
                 (entry.kind == TweenKind::AnchoredPosition ? "RectTransform"
                  : entry.kind == TweenKind::Fade           ? "CanvasGroup"
                                                            : "Image or Text") +
                 ", and " + object.name() + " has none: the tween is left out.");
    return nullptr;
}

// Restarts every tween carrying the id, since entries may share one; an id that matches none does
// nothing.
void TweenAnimation::RestartById(std::string id) {
    MakeTweens();
    TweenSystem& system = Tweens();
    for (std::uint64_t serial : serials_) {
        if (Tween* tween = system.Find(serial); tween != nullptr && tween->Id() == id) {
            system.Restart(*tween);
        }
    }
}

// Entries without autoPlay are restarted along with the rest.
void TweenAnimation::Restart() {
    MakeTweens();
    TweenSystem& system = Tweens();
    for (std::uint64_t serial : serials_) {
        if (Tween* tween = system.Find(serial)) {
            system.Restart(*tween);
        }
    }
}

void TweenAnimation::KillById(std::string id) {
    TweenSystem& system = Tweens();
    // Serials of tweens that no longer exist are dropped along the way. With 4 named "in", 5 named
    // "out" and 6 already gone, killing "in" leaves only 5.
    std::erase_if(serials_, [&](std::uint64_t serial) {
        Tween* tween = system.Find(serial);
        if (tween != nullptr && tween->Id() == id) {
            system.Kill(*tween);
            return true;
        }
        return tween == nullptr;
    });
}

// Looks for the world and the system without requiring either, because OnDestroy may come while
// they are gone. The serials are cleared in any case.
void TweenAnimation::Kill() {
    World* world = World::CurrentOrNull();
    if (TweenSystem* system = world != nullptr ? world->FindSystem<TweenSystem>() : nullptr) {
        for (std::uint64_t serial : serials_) {
            if (Tween* tween = system->Find(serial)) {
                system->Kill(*tween);
            }
        }
    }
    serials_.clear();
}

namespace {

// The constant exists so that its initialiser runs the registration during static initialisation.
// Within this source, initialisers run top to bottom, so the record is registered before the class
// whose field holds a list of it.
const bool kEntryRegistered =
    RegisterRecord<TweenEntry>("TweenEntry", [](TypeBuilder<TweenEntry>& t) {
        t.Field("id", &TweenEntry::id)
            .Field("kind", &TweenEntry::kind)
            .Field("target", &TweenEntry::target)
            .Field("useFrom", &TweenEntry::useFrom)
            .Field("from", &TweenEntry::from)
            .Field("to", &TweenEntry::to)
            .Field("duration", &TweenEntry::duration)
            .Field("delay", &TweenEntry::delay)
            .Field("ease", &TweenEntry::ease)
            .Field("loops", &TweenEntry::loops)
            .Field("loopType", &TweenEntry::loopType)
            .Field("unscaled", &TweenEntry::unscaled)
            .Field("autoPlay", &TweenEntry::autoPlay);
    });

// Registering the methods lets them be reached by name, with the id passed as a string.
const bool kRegistered =
    RegisterType<TweenAnimation, Behaviour>("TweenAnimation", [](TypeBuilder<TweenAnimation>& t) {
        t.Field("tweens", &TweenAnimation::tweens)
            .Method("RestartById", &TweenAnimation::RestartById)
            .Method("Restart", &TweenAnimation::Restart)
            .Method("KillById", &TweenAnimation::KillById)
            .Method("Kill", &TweenAnimation::Kill);
    });

}  // namespace

}  // namespace engine
