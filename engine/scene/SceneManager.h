#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneHost.h"
#include "engine/scene/SceneFile.h"

namespace engine {

class GameObject;
class Scene;
class World;

enum class LoadSceneMode {
    Single,    ///< replaces every loaded scene (objects kept across loads stay)
    Additive,  ///< joins the loaded scenes
};

/// A scene load in progress. Progress runs from 0 to 0.9 while the file is read and checked
/// off the main thread (in slices: to 0.45 while it is read, then to 0.9 while its objects are
/// made), and reaches 1, with isDone, when the scene is made and woken on the main thread at
/// the start of a frame.
class AsyncOperation {
public:
    explicit AsyncOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    const std::string& SceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    std::string sceneName_;
    std::atomic<float> progress_{0.0f};
    std::atomic<bool> done_{false};
};

/// Knows the scenes by name (files `<content>/scenes/<name>.json`, or factories registered by
/// code) and loads them. Loads take effect at the start of a frame, in the order asked for.
class SceneManager final : public SceneHost {
public:
    using Factory = std::function<void(Scene&)>;

    explicit SceneManager(World& world);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// The current world's scene manager.
    static SceneManager& Current();
    SceneManager& Manager() override { return *this; }

    /// Makes `name` loadable from code; a factory wins over a file of the same name.
    void RegisterScene(std::string name, Factory build);
    /// True when a factory or a file exists for the name.
    bool HasScene(const std::string& name) const;
    std::filesystem::path ScenePath(const std::string& name) const;
    /// The file a loaded scene was made from; empty for a scene made by a factory or in code.
    std::filesystem::path SourceFile(const Scene& scene) const;

    /// Loads the scene at the start of the next frame; its file is read and checked on a worker
    /// from now on, and that frame waits for the read if it is not done. When loads run in
    /// slices (LoadBudget::Sliced) the file is read and its objects are made over the frames
    /// that follow instead, and the scene wakes in the frame after the last piece, as an
    /// asynchronous load's does. An unknown name or a broken file is an error in the log and
    /// loads nothing.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// The same, reading the file off the main thread. An unknown name completes at once.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    /// True while a load that replaces the loaded scenes waits for its frame: what the current
    /// scenes start now (an additive load of theirs, say) would outlive them.
    bool ReplacingScenes() const;
    /// True while a load asked for has not completed yet.
    bool Loading() const { return !pending_.empty(); }
    /// Unloads one loaded scene now (its objects are destroyed).
    void UnloadScene(Scene& scene);

    /// The scene new objects go to; the first loaded scene unless set.
    Scene* ActiveScene() const override;
    bool SetActiveScene(Scene& scene);
    bool SetActiveScene(const std::string& name);
    /// The first loaded scene with this name, or nullptr.
    Scene* GetSceneByName(const std::string& name) const;
    /// The loaded scenes in load order, without the scene of objects kept across loads.
    std::vector<Scene*> LoadedScenes() const;
    /// The loaded scenes and, after them, the scene of objects kept across loads when there is
    /// one: everything that is shown.
    std::vector<Scene*> ScenesWithKeptObjects() const { return LoadedScenesInOrder(); }
    int sceneCount() const { return static_cast<int>(loaded_.size()); }
    /// Goes up by one whenever a scene is added to or removed from ScenesWithKeptObjects():
    /// systems that depend on the set of scenes compare it instead of the scenes themselves.
    std::uint64_t SceneSetVersion() const { return sceneSetVersion_; }

    /// Moves a root object into the scene that single loads keep.
    void DontDestroyOnLoad(GameObject& object);

    /// Blocks until every background read has finished, so that the next frame activates
    /// them. For tests and tools that must not depend on thread timing. Loads in slices are
    /// left to their frames: they depend on no thread.
    void FinishPendingReads();

private:
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;  // null for a synchronous load
        std::future<Result<SceneData>> read;
        Factory factory;
        // A load in slices (LoadBudget): the file read a piece at a time, then its objects made
        // a piece at a time in a scene of their own that is not loaded until it wakes.
        std::unique_ptr<SceneFileReading> reading;
        std::unique_ptr<SceneData> data;
        std::unique_ptr<Scene> building;
        std::unique_ptr<SceneInstantiation> making;
        std::string failure;
    };

    void ProcessPending() override;
    bool Advance(Pending& pending);
    void Complete(Pending& pending, Result<SceneData> data);
    void Abandon(Pending& pending);
    Scene& AddEmptyScene(std::string name) override;
    /// Puts `scene` among the loaded ones (the active one when there is none yet).
    Scene& AddScene(std::unique_ptr<Scene> scene);
    std::vector<Scene*> LoadedScenesInOrder() const override;
    std::vector<Scene*> AllScenes() const override;
    void FreeUnloadedScenes() override;
    void UnloadEverything() override;
    bool CheckName(const std::string& name) const;
    std::shared_ptr<AsyncOperation> Enqueue(const std::string& name, LoadSceneMode mode,
                                            bool async);

    World& world_;
    std::map<std::string, Factory> factories_;
    std::vector<std::unique_ptr<Scene>> loaded_;
    std::unique_ptr<Scene> keptAcrossLoads_;
    // Objects kept across loads while their scene was still being built: they wake with it.
    std::vector<Ref<GameObject>> wakeWithScene_;
    std::vector<std::unique_ptr<Scene>> unloaded_;
    std::map<const Scene*, std::filesystem::path> sourceFiles_;
    std::deque<Pending> pending_;
    Scene* active_ = nullptr;
    std::uint64_t sceneSetVersion_ = 0;
};

}  // namespace engine
