#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneHost.h"
#include "engine/core/Time.h"

namespace engine {

class SceneManager;
class Settings;

struct WorldOptions {
    /// Folder of scene files and assets.
    std::filesystem::path contentFolder;
    /// Folder of the player's settings and saves; empty means the user's data folder.
    std::filesystem::path dataFolder;
    std::uint64_t seed = 0x6b6f7261u;
};

/// Per-world state of an engine module (the physics world, the camera brain's registry, the
/// input axes). Made on first use by World::System<T>(); T's constructor takes the World and
/// may add phase hooks. Systems outlive every scene object of their world.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
};

/// The points of the frame at which engine systems (physics, animation, the camera brain) do
/// their work, in frame order.
enum class FramePhase {
    FrameStart,       ///< first, once the clock has advanced: input is sampled
    FixedStep,        ///< once per fixed step, after FixedUpdate: navigation, physics
    AfterFixedStep,   ///< once per fixed step, after the physics step: trigger callbacks
    Animation,        ///< after Update and the timed routines
    AfterLateUpdate,  ///< after LateUpdate: IK, the camera brain, the audio listener
    FrameEnd,         ///< last, before destroyed objects are freed
};

/// The engine systems in the order they run inside any phase, whatever order a scene made them
/// in. Hooks of one system run in the order they were added.
enum class SystemOrder {
    Input,          ///< FrameStart: devices sampled into the named axes and buttons
    DebugDraw,      ///< FrameStart: lines whose time is up are dropped
    Inspector,      ///< FrameStart: the frame-time graph takes the new frame
    Ads,            ///< FrameStart: results of ad loads and shows, the rewarded video's clock
    Navigation,     ///< FixedStep: agents move, so the physics step sees where they went
    Physics,        ///< FixedStep: the physics step; FrameEnd: exits of colliders gone since
    Triggers,       ///< AfterFixedStep: trigger enter and exit callbacks of the step
    Tweens,         ///< Animation, first: tweens move what they animate, after Update and routines
    Animation,      ///< Animation: state machines, root motion, the IK pass, animation events
    IK,             ///< AfterLateUpdate: full-body IK, look-at, hand posers, foot grounding
    CameraBrain,    ///< FixedStep, after physics; AfterLateUpdate, after the final pose (IK)
    AudioListener,  ///< AfterLateUpdate: the mixer hears from this frame's camera and sources
};

/// Everything that is loaded and running: scenes, the clock, the settings store, the random
/// source. One world is current at a time; game code reaches it through the statics of Time,
/// Random, SceneManager and FindFirst.
///
/// One frame (Tick) runs, in this order:
///  0. input is sampled for the frame
///  1. finish scene loads that are ready; run pending Starts
///  2. fixed steps, as many as the scaled time holds (at most maximumDeltaTime of game time
///     per frame; the rest is dropped): FixedUpdate, navigation, physics, camera brains that
///     update in fixed steps, trigger callbacks, routines waiting for a fixed step
///  3. pending Starts again (for components added during fixed steps); Update
///  4. timed routines whose wait is over
///  5. animation
///  6. LateUpdate, then IK, the camera brain and the audio listener
///  7. end of frame work (trigger exits of colliders removed since the last step), then
///     destroyed objects are freed
///
/// Inside a phase the engine systems run in SystemOrder, never in the order a scene first asked
/// for them: the camera brain places the camera on the pose IK has finished, and the listener
/// hears from where the camera is this frame. Rendering and audio mixing read the finished
/// frame after Tick returns; they are not a part of it.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world. Asserts when there is none.
    static World& Current();
    static World* CurrentOrNull();

    /// Runs one frame of dt seconds of real time.
    void Tick(float dt);

    TimeState& Clock() { return time_; }
    engine::Random& Random() { return random_; }
    SceneManager& Scenes() { return scenes_->Manager(); }
    engine::Settings& Settings() { return *settings_; }
    const WorldOptions& Options() const { return options_; }

    /// Makes an empty live scene and adds it to the loaded scenes (tests, tools).
    Scene& CreateScene(std::string name);
    /// Makes an object in the given scene, or in the active scene.
    GameObject& CreateObject(std::string name, Scene* scene = nullptr);

    /// Destroys the object and everything under it: OnDisable and OnDestroy run now, every
    /// reference to them reads empty now, and their memory is freed at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);

    /// First active, enabled component of type T across the loaded scenes (objects kept across
    /// loads included), in load and creation order.
    template <class T>
    T* FindFirst() const {
        T* found = nullptr;
        ForEachLoadedObject([&](GameObject& object) {
            if (!object.activeInHierarchy()) {
                return true;
            }
            for (const auto& c : object.components()) {
                if (auto* typed = dynamic_cast<T*>(c.get());
                    typed != nullptr && !c->destroyed_ && c->IsEnabledFlag()) {
                    found = typed;
                    return false;
                }
            }
            return true;
        });
        return found;
    }

    /// The world's instance of system T, made on first use.
    template <class T>
    T& System() {
        auto it = systems_.find(typeid(T));
        if (it == systems_.end()) {
            it = systems_.emplace(typeid(T), std::make_unique<T>(*this)).first;
            systemsMade_.push_back(it->second.get());
        }
        return static_cast<T&>(*it->second);
    }
    /// The system if it has been made, else nullptr.
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    /// Registers work of an engine system at a point of the frame, in the system's slot of that
    /// phase. A hook added while its phase runs (by a system made there) runs in the same pass
    /// when its slot comes after the hook running now, else from the next pass.
    void AddPhaseHook(FramePhase phase, SystemOrder order, std::function<void()> hook);

    /// Runs `call` and logs, instead of passing on, any exception it throws: what the world does
    /// around every hook, so that one failing component never stops the frame.
    static void Guarded(const Component* component, const char* hook,
                        const std::function<void()>& call);

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    friend class SceneManager;
    friend class Scene;

    void ForEachLoadedObject(const std::function<bool(GameObject&)>& visit) const;

    // Lifecycle, driven by objects and scenes.
    void OnComponentAttached(Component& component);
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Behaviour& behaviour);
    void WakeScene(Scene& scene);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void DestroyComponentNow(Component& component);
    void DestroyTree(GameObject& object);
    void MoveTree(GameObject& object, Scene& to);
    void UnloadScene(Scene& scene);

    void RunPendingStarts();
    void RunFrameList(int list, void (Component::*hook)(), const char* name);
    void CompactFrameList(int list);
    void AddToFrameList(int list, Component& component);
    void RemoveFromFrameList(int list, Component& component);
    /// Resumes the routines whose wait is over; inside a fixed step only those waiting for one.
    void RunRoutines();
    void TrackRoutineOwner(Behaviour& owner);
    void RunPhase(FramePhase phase);
    void FreeGraveyard();

    WorldOptions options_;
    TimeState time_;
    engine::Random random_;
    std::unique_ptr<engine::Settings> settings_;
    std::unique_ptr<SceneHost> scenes_;  // the scene layer's SceneManager

    std::vector<Component*> frameLists_[3];
    bool frameListDirty_[3] = {false, false, false};
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Behaviour*> routineOwners_;
    struct PhaseHook {
        SystemOrder order;
        std::function<void()> run;
    };
    std::vector<PhaseHook> phaseHooks_[static_cast<int>(FramePhase::FrameEnd) + 1];
    FramePhase runningPhase_ = FramePhase::FrameStart;
    size_t runningHook_ = SIZE_MAX;  // index in the running phase's hooks; SIZE_MAX between phases
    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemsMade_;  // creation order, for ending them in reverse
    World* previous_ = nullptr;
    bool ticking_ = false;  // inside Tick, so that a frame run from inside a frame is caught
};

/// The current world's FindFirst.
template <class T>
T* FindFirst() {
    return World::Current().FindFirst<T>();
}

}  // namespace engine
