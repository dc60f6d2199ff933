#include "engine/core/World.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

namespace engine {
namespace {

World* currentWorld = nullptr;

enum FrameList { kUpdateList = 0, kFixedList = 1, kLateList = 2 };

std::string ShortClassName(const Component& component) {
    std::string name = DemangledName(typeid(component));
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void LogHookFailure(const Component* component, const char* hook, const char* what) {
    std::string where = component != nullptr ? ShortClassName(*component) : "?";
    if (component != nullptr && component->IsAlive()) {
        where += " on '" + component->name() + "'";
    }
    Log::Error(std::string("Exception in ") + hook + " of " + where + ": " + what);
}

}  // namespace

World::World(WorldOptions options)
    : options_(std::move(options)), random_(options_.seed), previous_(currentWorld) {
    currentWorld = this;
    if (options_.contentFolder.empty()) {
        options_.contentFolder = KORAVELLE_CONTENT_DIR;
    }
    settings_ = std::make_unique<engine::Settings>(
        options_.dataFolder.empty() ? engine::Settings::DefaultFolder() : options_.dataFolder);
    scenes_ = MakeSceneHost(*this);
}

World::~World() {
    scenes_->UnloadEverything();
    FreeGraveyard();
    for (auto& hooks : phaseHooks_) {
        hooks.clear();
    }
    // Systems go last-made first, after every object that might still talk to them.
    for (auto it = systemsMade_.rbegin(); it != systemsMade_.rend(); ++it) {
        const WorldSystem& system = **it;
        systems_.erase(std::type_index(typeid(system)));
    }
    scenes_.reset();
    // Worlds nest: each one made becomes current and hands back to the one before it when it
    // ends. Ending one that is not the newest would make a freed world current.
    KORAVELLE_ASSERT(currentWorld == this,
                     "a world ended while a world made after it still lives: end worlds in the "
                     "reverse order of their making");
    currentWorld = previous_;
}

World& World::Current() {
    KORAVELLE_ASSERT(currentWorld != nullptr, "no world: make an engine::World first");
    return *currentWorld;
}

World* World::CurrentOrNull() {
    return currentWorld;
}

// ---- Frame ----

void World::Tick(float dt) {
    KORAVELLE_ASSERT(!ticking_,
                     "Tick() called from inside a frame: a component, hook or routine may not "
                     "run a frame of its own world");
    ticking_ = true;
    // Cleared however the frame ends, an exception escaping it included.
    struct EndOfFrame {
        bool& ticking;
        ~EndOfFrame() { ticking = false; }
    } endOfFrame{ticking_};
    TimeState& t = time_;
    // A negative or NaN frame time counts as none, an infinite one as the longest frame.
    dt = dt >= 0.0f ? std::min(dt, t.maximumDeltaTime) : 0.0f;
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    ++t.frameCount;

    // 0. Input gathered since the last frame holds still for the whole of this one.
    RunPhase(FramePhase::FrameStart);

    // 1. Scenes that finished reading go live first, so their Starts run in this frame.
    scenes_->ProcessPending();
    RunPendingStarts();

    // 2. Fixed steps catch game time up in steps of the fixed length, at most the longest
    // frame's worth: time beyond it is dropped rather than owed to the next frames, which
    // would then run longer still.
    t.fixedAccumulator =
        std::min(t.fixedAccumulator + t.deltaTime, static_cast<double>(t.maximumDeltaTime));
    while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        ++t.fixedStepCount;
        // A component added during the previous fixed step starts before its first FixedUpdate.
        RunPendingStarts();
        t.inFixedStep = true;
        RunFrameList(kFixedList, &Component::FixedUpdate, "FixedUpdate");
        RunPhase(FramePhase::FixedStep);
        RunPhase(FramePhase::AfterFixedStep);
        RunRoutines();
        t.inFixedStep = false;
    }

    // 3. Components enabled during the fixed steps start before their first Update.
    RunPendingStarts();
    RunFrameList(kUpdateList, &Component::Update, "Update");

    // 4.-6.
    RunRoutines();
    RunPhase(FramePhase::Animation);
    RunFrameList(kLateList, &Component::LateUpdate, "LateUpdate");
    RunPhase(FramePhase::AfterLateUpdate);

    // 7. Freed last, so nothing destroyed during the frame is freed under a caller's feet.
    RunPhase(FramePhase::FrameEnd);
    FreeGraveyard();
}

void World::RunPhase(FramePhase phase) {
    // A hook may make a system that adds hooks to this very phase: walk by an index that
    // AddPhaseHook keeps on the running hook, and call a copy, so the list can grow under it.
    std::vector<PhaseHook>& hooks = phaseHooks_[static_cast<int>(phase)];
    runningPhase_ = phase;
    for (runningHook_ = 0; runningHook_ < hooks.size(); ++runningHook_) {
        const std::function<void()> hook = hooks[runningHook_].run;
        try {
            hook();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in an engine system: ") + e.what());
        }
    }
    runningHook_ = SIZE_MAX;
}

void World::AddPhaseHook(FramePhase phase, SystemOrder order, std::function<void()> hook) {
    std::vector<PhaseHook>& hooks = phaseHooks_[static_cast<int>(phase)];
    // After every hook of the same or an earlier slot: slots in SystemOrder, each in the order
    // its hooks were added.
    const auto at = std::upper_bound(hooks.begin(), hooks.end(), order,
                                     [](SystemOrder o, const PhaseHook& h) { return o < h.order; });
    const size_t index = static_cast<size_t>(at - hooks.begin());
    hooks.insert(at, PhaseHook{order, std::move(hook)});
    if (phase == runningPhase_ && runningHook_ != SIZE_MAX && index <= runningHook_) {
        ++runningHook_;  // the running hook moved one on; the new one waits for the next pass
    }
}

void World::Guarded(const Component* component, const char* hook,
                    const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogHookFailure(component, hook, e.what());
    } catch (...) {
        LogHookFailure(component, hook, "unknown exception");
    }
}

void World::RunPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStarts_);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.Get();
            if (c == nullptr || c->started_) {
                continue;
            }
            c->startQueued_ = false;
            if (!c->enabledState_) {
                continue;  // queued again when it is next enabled
            }
            c->started_ = true;
            Guarded(c, "Start", [c] { c->Start(); });
        }
    }
}

void World::RunFrameList(int list, void (Component::*hook)(), const char* name) {
    CompactFrameList(list);
    std::vector<Component*>& entries = frameLists_[list];
    // Entries added during the pass wait for the next one; removed ones are nulled, not erased.
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = entries[i];
        if (c == nullptr) {
            continue;
        }
        try {
            (c->*hook)();
        } catch (const std::exception& e) {
            LogHookFailure(c, name, e.what());
        } catch (...) {
            LogHookFailure(c, name, "unknown exception");
        }
    }
    CompactFrameList(list);
}

void World::CompactFrameList(int list) {
    if (!frameListDirty_[list]) {
        return;
    }
    std::vector<Component*>& entries = frameLists_[list];
    std::erase(entries, nullptr);
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i]->frameSlot_[list] = static_cast<std::int32_t>(i);
    }
    frameListDirty_[list] = false;
}

void World::AddToFrameList(int list, Component& component) {
    component.frameSlot_[list] = static_cast<std::int32_t>(frameLists_[list].size());
    frameLists_[list].push_back(&component);
}

void World::RemoveFromFrameList(int list, Component& component) {
    const std::int32_t slot = component.frameSlot_[list];
    if (slot < 0) {
        return;
    }
    frameLists_[list][static_cast<size_t>(slot)] = nullptr;
    component.frameSlot_[list] = -1;
    frameListDirty_[list] = true;
}

void World::RunRoutines() {
    // Which waits are due depends on the clock's fixed-step flag (Behaviour::IsDue).
    for (size_t i = 0; i < routineOwners_.size(); ++i) {
        Behaviour* owner = routineOwners_[i];
        if (owner != nullptr) {
            owner->ResumeDue();
        }
    }
    std::erase_if(routineOwners_, [](Behaviour* owner) {
        if (owner == nullptr) {
            return true;
        }
        if (owner->routines_.empty()) {
            owner->inRoutineList_ = false;
            return true;
        }
        return false;
    });
}

void World::TrackRoutineOwner(Behaviour& owner) {
    if (!owner.inRoutineList_) {
        owner.inRoutineList_ = true;
        routineOwners_.push_back(&owner);
    }
}

// ---- Objects ----

Scene& World::CreateScene(std::string name) {
    Scene& scene = scenes_->AddEmptyScene(std::move(name));
    scene.live_ = true;
    return scene;
}

GameObject& World::CreateObject(std::string name, Scene* scene) {
    if (scene == nullptr) {
        scene = scenes_->ActiveScene();
        if (scene == nullptr) {
            scene = &CreateScene("Untitled");
        }
    }
    return scene->CreateObject(std::move(name));
}

void World::ForEachLoadedObject(const std::function<bool(GameObject&)>& visit) const {
    for (Scene* scene : scenes_->LoadedScenesInOrder()) {
        for (const auto& object : scene->objects_) {
            if (!object->destroyed_ && !visit(*object)) {
                return;
            }
        }
    }
}

// ---- Lifecycle ----

void World::OnComponentAttached(Component& component) {
    GameObject& object = component.gameObject();
    if (object.destroyed_) {
        // Added to an object that is being destroyed: it never runs a hook.
        component.destroyed_ = true;
        component.Invalidate();
        return;
    }
    if (!object.scene_->live_ || !object.activeInHierarchy_) {
        return;
    }
    component.awoken_ = true;
    Guarded(&component, "Awake", [&component] { component.Awake(); });
    if (!component.destroyed_ && component.IsEnabledFlag() && !component.enabledState_ &&
        object.activeInHierarchy_) {
        EnableComponent(component);
    }
}

void World::OnEnabledChanged(Behaviour& behaviour) {
    GameObject& object = behaviour.gameObject();
    if (!object.scene_->live_ || !object.activeInHierarchy_ || !behaviour.awoken_ ||
        behaviour.destroyed_) {
        return;
    }
    if (behaviour.enabled_ && !behaviour.enabledState_) {
        EnableComponent(behaviour);
    } else if (!behaviour.enabled_ && behaviour.enabledState_) {
        DisableComponent(behaviour);
    }
}

void World::OnActiveChanged(GameObject& object) {
    const bool was = object.activeInHierarchy_;
    object.RefreshActiveInHierarchy();
    const bool now = object.activeInHierarchy_;
    if (was == now) {
        return;
    }
    if (object.scene_->live_) {
        if (now) {
            ActivateTree(object);
            return;  // ActivateTree has walked the children
        }
        DeactivateTree(object);
        return;
    }
    // A scene being built only keeps its flags right; hooks run when it wakes.
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) {
        OnActiveChanged(child->gameObject());
    }
}

void World::ActivateTree(GameObject& object) {
    // The caller has set this object's flag; a hook below may switch it off again, in which
    // case the rest of this walk no longer applies.
    std::vector<Component*> components;
    for (const auto& c : object.components_) {
        components.push_back(c.get());
    }
    for (Component* c : components) {
        if (!object.activeInHierarchy_ || object.destroyed_) {
            return;
        }
        if (c->destroyed_) {
            continue;
        }
        if (!c->awoken_) {
            c->awoken_ = true;
            Guarded(c, "Awake", [c] { c->Awake(); });
        }
        if (!c->destroyed_ && c->IsEnabledFlag() && !c->enabledState_ &&
            object.activeInHierarchy_) {
            EnableComponent(*c);
        }
    }
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) {
        GameObject& childObject = child->gameObject();
        if (childObject.destroyed_ || child->parent() != &object.transform()) {
            continue;
        }
        childObject.RefreshActiveInHierarchy();
        if (childObject.activeInHierarchy_) {
            ActivateTree(childObject);
        }
    }
}

void World::DeactivateTree(GameObject& object) {
    // By index: an OnDisable may add components to this object, which can move the list.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->enabledState_) {
            DisableComponent(*c);
        }
        if (auto* behaviour = dynamic_cast<Behaviour*>(c)) {
            behaviour->StopAllRoutines();
        }
    }
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) {
        GameObject& childObject = child->gameObject();
        if (childObject.destroyed_) {
            continue;
        }
        const bool was = childObject.activeInHierarchy_;
        childObject.RefreshActiveInHierarchy();
        if (was && !childObject.activeInHierarchy_) {
            DeactivateTree(childObject);
        }
    }
}

void World::EnableComponent(Component& component) {
    component.enabledState_ = true;
    Guarded(&component, "OnEnable", [&component] { component.OnEnable(); });
    if (!component.enabledState_ || component.destroyed_) {
        return;  // OnEnable switched it off again
    }
    const std::uint8_t hooks = component.hooks_;
    if ((hooks & kHookUpdate) != 0) {
        AddToFrameList(kUpdateList, component);
    }
    if ((hooks & kHookFixedUpdate) != 0) {
        AddToFrameList(kFixedList, component);
    }
    if ((hooks & kHookLateUpdate) != 0) {
        AddToFrameList(kLateList, component);
    }
    if (!component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        pendingStarts_.emplace_back(&component);
    }
}

void World::DisableComponent(Component& component) {
    component.enabledState_ = false;
    for (int list = 0; list < 3; ++list) {
        RemoveFromFrameList(list, component);
    }
    Guarded(&component, "OnDisable", [&component] { component.OnDisable(); });
}

void World::WakeScene(Scene& scene) {
    scene.live_ = true;
    const std::vector<Transform*> roots = scene.roots_;
    for (Transform* root : roots) {
        GameObject& object = root->gameObject();
        if (!object.destroyed_ && object.activeInHierarchy_) {
            ActivateTree(object);
        }
    }
}

// ---- Destruction ----

void World::Destroy(GameObject& object) {
    if (object.destroyed_) {
        return;
    }
    DestroyTree(object);
    object.transform().Detach();
}

void World::DestroyTree(GameObject& object) {
    object.destroyed_ = true;
    object.scene_->hasDestroyed_ = true;
    const bool live = object.scene_->live_;
    // By index: an OnDisable or OnDestroy may add components to this object, which can move the
    // list (such components are dead from the start, see OnComponentAttached).
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (live) {
            DestroyComponentNow(*c);
        } else {
            c->destroyed_ = true;
            c->Invalidate();
        }
    }
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) {
        if (!child->gameObject().destroyed_) {
            DestroyTree(child->gameObject());
        }
    }
    object.Invalidate();
}

void World::DestroyComponentNow(Component& component) {
    if (component.destroyed_) {
        return;
    }
    if (component.enabledState_) {
        DisableComponent(component);
    }
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        behaviour->StopAllRoutines();
        if (behaviour->inRoutineList_) {
            // Its memory goes at the end of the frame; the routine pass must not reach it then.
            std::replace(routineOwners_.begin(), routineOwners_.end(), behaviour,
                         static_cast<Behaviour*>(nullptr));
            behaviour->inRoutineList_ = false;
        }
    }
    component.destroyed_ = true;
    if (component.awoken_) {
        Guarded(&component, "OnDestroy", [&component] { component.OnDestroy(); });
    }
    component.Invalidate();
}

void World::Destroy(Component& component) {
    if (dynamic_cast<Transform*>(&component) != nullptr) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its game object instead.");
        return;
    }
    if (component.destroyed_) {
        return;
    }
    DestroyComponentNow(component);
    component.gameObject().hasDestroyedComponents_ = true;
    component.gameObject().scene_->hasDestroyed_ = true;
}

void World::MoveTree(GameObject& object, Scene& to) {
    Scene& from = *object.scene_;
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        tree.push_back(current);
        for (Transform* child : current->transform().children()) {
            stack.push_back(&child->gameObject());
        }
    }
    for (GameObject* moved : tree) {
        auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                               [moved](const auto& owned) { return owned.get() == moved; });
        if (it != from.objects_.end()) {
            to.objects_.push_back(std::move(*it));
            from.objects_.erase(it);
        }
        moved->scene_ = &to;
    }
}

void World::UnloadScene(Scene& scene) {
    const std::vector<Transform*> roots = scene.roots_;
    for (Transform* root : roots) {
        if (!root->gameObject().destroyed_) {
            DestroyTree(root->gameObject());
        }
    }
    scene.roots_.clear();
}

void World::FreeGraveyard() {
    for (Scene* scene : scenes_->AllScenes()) {
        if (!scene->hasDestroyed_) {
            continue;
        }
        scene->hasDestroyed_ = false;
        for (const auto& object : scene->objects_) {
            if (object->hasDestroyedComponents_ && !object->destroyed_) {
                object->hasDestroyedComponents_ = false;
                std::erase_if(object->components_, [](const auto& c) { return c->destroyed_; });
            }
        }
        std::erase_if(scene->objects_, [](const auto& object) { return object->destroyed_; });
    }
    scenes_->FreeUnloadedScenes();
}

}  // namespace engine
