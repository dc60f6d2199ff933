/*
 * Queues scene loads by name, carries them out in the order asked for, and owns the resulting
 * scenes. Enqueue turns a request into an entry of pending_, fed by a registered factory, a file
 * read on a worker, or a file read in slices. ProcessPending works from the front of that queue,
 * and Complete adds the finished scene to loaded_ and wakes it. An unloaded scene moves to
 * unloaded_ and stays allocated until FreeUnloadedScenes. The AsyncOperation is written by both
 * the worker and the main thread, so its progress and done fields are atomic.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Background.h"
#include "engine/core/LoadBudget.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/AssetCatalogue.h"

namespace engine {

std::unique_ptr<SceneHost> MakeSceneHost(World& world) {
    return std::make_unique<SceneManager>(world);
}

SceneManager::SceneManager(World& world) : world_(world) {
}

SceneManager::~SceneManager() {
    FinishPendingReads();
}

SceneManager& SceneManager::Current() {
    return World::Current().Scenes();
}

// A second registration under the same name replaces the first. Loads already queued keep the copy
// of the factory that Enqueue made.
void SceneManager::RegisterScene(std::string name, Factory build) {
    factories_[std::move(name)] = std::move(build);
}

// Joins the name in as it stands, so a name from outside has to pass CheckName before the path is
// used.
std::filesystem::path SceneManager::ScenePath(const std::string& name) const {
    return world_.Options().contentFolder / "scenes" / (name + ".json");
}

bool SceneManager::CheckName(const std::string& name) const {
    // Names come from designers' bindings and the settings file; they must never reach a file
    // outside the scene folder.
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos &&
           name.front() != '.';
}

std::filesystem::path SceneManager::SourceFile(const Scene& scene) const {
    const auto it = sourceFiles_.find(&scene);
    return it != sourceFiles_.end() ? it->second : std::filesystem::path();
}

// Factories are looked up first, so a registered name may hold characters that CheckName refuses
// for files. The error_code overload turns a failed file query into false instead of an exception.
bool SceneManager::HasScene(const std::string& name) const {
    if (factories_.count(name) != 0) {
        return true;
    }
    std::error_code error;
    return CheckName(name) && std::filesystem::is_regular_file(ScenePath(name), error);
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Enqueue(name, mode, false);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
    return Enqueue(name, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::Enqueue(const std::string& name, LoadSceneMode mode,
                                                      bool async) {
    auto operation = std::make_shared<AsyncOperation>(name);
    if (!HasScene(name)) {
        Log::Error("Scene '" + name + "' cannot be loaded: no scene of that name is registered " +
                   "and there is no file " +
                   (CheckName(name) ? ScenePath(name).string() : std::string("for that name")));
        // Progress is set before done, so a caller that sees isDone() also reads a progress of 1.
        // The request never enters pending_.
        operation->progress_ = 1.0f;
        operation->done_ = true;
        return operation;
    }
    Pending pending;
    pending.name = name;
    pending.mode = mode;
    // A null operation is what later marks the load as synchronous: ProcessPending then blocks on
    // its read instead of polling it.
    pending.operation = async ? operation : nullptr;
    if (auto it = factories_.find(name); it != factories_.end()) {
        pending.factory = it->second;
        operation->progress_ = 0.9f;
    } else if (world_.System<LoadBudget>().Sliced()) {
        const std::filesystem::path assets = world_.Options().contentFolder / "assets";
        // The check captures the folder by value because it is kept in the reader and runs in
        // later frames, long after this function has returned.
        pending.reading = std::make_unique<SceneFileReading>(
            ScenePath(name), [assets](const std::string& asset, std::type_index type) {
                return AssetCatalogue::Check(assets, asset, type);
            });
    } else {
        // Every file is read and checked on a worker, a synchronous load's too: the frame that
        // asks for it goes on while the file is parsed, and the next one only makes the objects.
        const std::filesystem::path path = ScenePath(name);
        // The read holds the operation: a synchronous load's caller may drop it at once.
        const std::filesystem::path assets = world_.Options().contentFolder / "assets";
        // The outer lambda owns copies, as it may outlive this call. The two inner ones can
        // capture by reference because they are used only while ReadSceneFile runs. A file half
        // read shows a progress of 0.45.
        pending.read = RunInBackground([path, operation, assets] {
            return ReadSceneFile(
                path, [&operation](float f) { operation->progress_ = 0.9f * f; },
                [&assets](const std::string& asset, std::type_index type) {
                    return AssetCatalogue::Check(assets, asset, type);
                });
        });
    }
    pending_.push_back(std::move(pending));
    return operation;
}

bool SceneManager::ReplacingScenes() const {
    return std::any_of(pending_.begin(), pending_.end(), [](const Pending& pending) {
        return pending.mode == LoadSceneMode::Single;
    });
}

// Strictly first in, first out: a head that is not ready stops the loop, even when a later entry
// is. A load asked for while Complete runs joins the back of the queue, and this same loop can
// reach it.
void SceneManager::ProcessPending() {
    while (!pending_.empty()) {
        Pending& head = pending_.front();
        // Starts as an empty success. Factory loads and loads made in slices pass it on unchanged,
        // and Complete then takes their content from the entry itself.
        Result<SceneData> data = SceneData{};
        if (head.reading || head.making) {
            if (!Advance(head)) {
                return;  // later loads wait their turn
            }
            if (!head.failure.empty()) {
                data = Error(head.failure);
            }
        } else if (head.factory) {
            // The factory fills the scene itself.
        } else {
            // A synchronous load is in place at the start of this frame, so it waits for its
            // read; an asynchronous one waits for a later frame instead.
            if (head.operation != nullptr &&
                head.read.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                return;  // later loads wait their turn
            }
            data = head.read.get();
        }
        // The entry leaves the queue before Complete runs, so Loading() and ReplacingScenes() no
        // longer count it while the new scene wakes, and changes to pending_ made meanwhile cannot
        // touch it.
        Pending done = std::move(head);
        pending_.pop_front();
        Complete(done, std::move(data));
    }
}

// Spends this frame's budget on the load in slices; true once its scene is made (or its file
// failed) and it can be completed now.
bool SceneManager::Advance(Pending& pending) {
    LoadBudget& budget = world_.System<LoadBudget>();
    while (budget.Left()) {
        if (pending.reading) {
            if (!pending.reading->Done()) {
                budget.Spend(pending.reading->Step());
                if (pending.operation) {
                    pending.operation->progress_ = 0.45f * pending.reading->Progress();
                }
                continue;
            }
            // Take() may be called once only, so the reader is dropped right after it. From then
            // on the loop goes straight to the making stage.
            Result<SceneData> read = pending.reading->Take();
            pending.reading.reset();
            if (!read) {
                pending.failure = read.Error();
                return true;
            }
            // The instantiation refers to the data and the scene for as long as it runs. Both sit
            // on the heap, so their addresses hold when the Pending entry itself is moved.
            pending.data = std::make_unique<SceneData>(std::move(read).Value());
            pending.building = std::make_unique<Scene>(world_, pending.name);
            pending.making = std::make_unique<SceneInstantiation>(*pending.data, *pending.building);
        }
        if (pending.making->Done()) {
            return true;
        }
        // Making fills the second half of the range: with half the pieces made, progress is 0.45 +
        // 0.45 * 0.5 = 0.675.
        budget.Spend(pending.making->Step());
        if (pending.operation) {
            pending.operation->progress_ = 0.45f + 0.45f * pending.making->Progress();
        }
    }
    // The scene wakes in a frame of its own when the last piece used up this one.
    return false;
}

void SceneManager::Complete(Pending& pending, Result<SceneData> data) {
    if (!data) {
        Log::Error("Scene '" + pending.name + "' was not loaded: " + data.Error());
    } else {
        // Old scenes go only once the new data is known to be good, so a broken file leaves the
        // current ones in place. UnloadScene removes the front element each time, which ends the
        // loop.
        if (pending.mode == LoadSceneMode::Single) {
            while (!loaded_.empty()) {
                UnloadScene(*loaded_.front());
            }
        }
        // A scene made in slices is made already; any other is made here.
        const bool made = pending.building != nullptr;
        Scene& scene = made ? AddScene(std::move(pending.building)) : AddEmptyScene(pending.name);
        if (pending.factory) {
            pending.factory(scene);
        } else {
            sourceFiles_[&scene] = ScenePath(pending.name);
            if (!made) {
                InstantiateScene(data.Value(), scene);
            }
        }
        if (pending.mode == LoadSceneMode::Single || active_ == nullptr) {
            active_ = &scene;
        }
        // Waking comes after the fields are set and the active scene is chosen, so code that runs
        // on waking finds both in place.
        world_.WakeScene(scene);
        std::vector<Ref<GameObject>> kept;
        // Swapping empties the member before the loop, so objects added to it meanwhile cannot
        // invalidate the iteration. Objects destroyed since read as null and are skipped, as are
        // inactive ones.
        kept.swap(wakeWithScene_);
        for (const Ref<GameObject>& object : kept) {
            if (GameObject* live = object.Get(); live != nullptr && live->activeInHierarchy()) {
                world_.ActivateTree(*live);
            }
        }
    }
    // Runs after a failure too: isDone() means the load is over, not that the scene exists.
    if (pending.operation) {
        pending.operation->progress_ = 1.0f;
        pending.operation->done_ = true;
    }
}

Scene& SceneManager::AddEmptyScene(std::string name) {
    return AddScene(std::make_unique<Scene>(world_, std::move(name)));
}

// Changes the active scene only when there is none, so an additive load leaves the current choice
// alone.
Scene& SceneManager::AddScene(std::unique_ptr<Scene> scene) {
    loaded_.push_back(std::move(scene));
    ++sceneSetVersion_;
    if (active_ == nullptr) {
        active_ = loaded_.back().get();
    }
    return *loaded_.back();
}

// The scene is taken out of loaded_, and the active scene moved on to the first one left, before
// the world destroys its objects. Lookups made during that step no longer find it. A scene that is
// not in loaded_ is ignored.
void SceneManager::UnloadScene(Scene& scene) {
    auto it = std::find_if(loaded_.begin(), loaded_.end(),
                           [&scene](const auto& owned) { return owned.get() == &scene; });
    if (it == loaded_.end()) {
        return;
    }
    std::unique_ptr<Scene> owned = std::move(*it);
    loaded_.erase(it);
    // The map is keyed by address, so a stale entry could be mistaken for the file of a later
    // scene allocated at the same place.
    sourceFiles_.erase(&scene);
    ++sceneSetVersion_;
    if (active_ == &scene) {
        active_ = loaded_.empty() ? nullptr : loaded_.front().get();
    }
    world_.UnloadScene(scene);
    unloaded_.push_back(std::move(owned));
}

Scene* SceneManager::ActiveScene() const {
    return active_;
}

// Accepts only scenes in loaded_; the scene of kept objects and one still being built are refused.
bool SceneManager::SetActiveScene(Scene& scene) {
    for (const auto& owned : loaded_) {
        if (owned.get() == &scene) {
            active_ = &scene;
            return true;
        }
    }
    return false;
}

bool SceneManager::SetActiveScene(const std::string& name) {
    Scene* scene = GetSceneByName(name);
    return scene != nullptr && SetActiveScene(*scene);
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& owned : loaded_) {
        if (owned->name() == name) {
            return owned.get();
        }
    }
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> scenes;
    for (const auto& owned : loaded_) {
        scenes.push_back(owned.get());
    }
    return scenes;
}

std::vector<Scene*> SceneManager::LoadedScenesInOrder() const {
    std::vector<Scene*> scenes = LoadedScenes();
    if (keptAcrossLoads_) {
        scenes.push_back(keptAcrossLoads_.get());
    }
    return scenes;
}

// Adds the unloaded scenes that are not freed yet. Scenes still being built in pending_ are not
// included.
std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> scenes = LoadedScenesInOrder();
    for (const auto& owned : unloaded_) {
        scenes.push_back(owned.get());
    }
    return scenes;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent() != nullptr) {
        Log::Warning("Only root objects can be kept across loads; '" + object.name() +
                     "' has a parent.");
        return;
    }
    if (!keptAcrossLoads_) {
        keptAcrossLoads_ = std::make_unique<Scene>(world_, "DontDestroyOnLoad");
        // This scene never goes through Complete, so it is marked live by hand.
        keptAcrossLoads_->live_ = true;
        ++sceneSetVersion_;
    }
    Scene& from = object.scene();
    if (&from == keptAcrossLoads_.get()) {
        return;
    }
    // An object from a scene that has not woken would miss its waking by leaving, so it is noted
    // for Complete to activate.
    if (!from.live_) {
        wakeWithScene_.emplace_back(&object);
    }
    // Each root list must name the object exactly once: it leaves the old list before the move and
    // joins the new one after it.
    std::erase(from.roots_, &object.transform());
    world_.MoveTree(object, *keptAcrossLoads_);
    keptAcrossLoads_->roots_.push_back(&object.transform());
}

// Waits without taking the result, which stays in the future for ProcessPending. Factory loads and
// loads in slices have no valid future and are passed over.
void SceneManager::FinishPendingReads() {
    for (Pending& pending : pending_) {
        if (pending.read.valid()) {
            pending.read.wait();
        }
    }
}

void SceneManager::FreeUnloadedScenes() {
    unloaded_.clear();
}

void SceneManager::Abandon(Pending& pending) {
    // Objects made so far are destroyed as an unloaded scene's are, so that references to them
    // read empty; the scene never woke.
    if (pending.building) {
        world_.UnloadScene(*pending.building);
        unloaded_.push_back(std::move(pending.building));
    }
}

// Reads are waited for and half-built scenes abandoned before the queue is cleared. The scenes end
// up in unloaded_, so their memory remains until FreeUnloadedScenes.
void SceneManager::UnloadEverything() {
    FinishPendingReads();
    for (Pending& pending : pending_) {
        Abandon(pending);
    }
    pending_.clear();
    while (!loaded_.empty()) {
        UnloadScene(*loaded_.front());
    }
    if (keptAcrossLoads_) {
        world_.UnloadScene(*keptAcrossLoads_);
        unloaded_.push_back(std::move(keptAcrossLoads_));
        ++sceneSetVersion_;
    }
    active_ = nullptr;
}

}  // namespace engine
