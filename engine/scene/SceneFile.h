#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Scene;

/// One component of a parsed scene file, checked against the type registry.
struct SceneComponentData {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<std::pair<const FieldInfo*, FieldValue>> fields;
};

/// One object of a parsed scene file and the objects under it.
struct SceneObjectData {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};  ///< Euler angles in degrees
    Vec3 scale{1.0f};
    std::vector<SceneComponentData> components;
    std::vector<SceneObjectData> children;
};

/// A scene file read and checked completely: everything it names exists and has the expected
/// type, so instantiating it cannot fail half way.
struct SceneData {
    std::string source;  ///< the file, for messages
    std::vector<SceneObjectData> roots;
};

/// Called with a fraction from 0 to 1 while a file is read and checked.
using ProgressCallback = std::function<void(float)>;

/// Checks that a data asset of this name and type can be loaded; the error otherwise. Scene
/// files name assets in fields and event arguments of asset types.
using AssetCheck = std::function<Result<void>(const std::string& name, std::type_index type)>;

/// Parses and checks scene text. On failure the result is one message naming `source`, the
/// JSON path (as a JSON pointer, "/objects/0/components/1/Cash") and what was expected there.
/// Asset names are checked with `assets` when given. Safe to call off the main thread.
Result<SceneData> ParseScene(const std::string& text, const std::string& source,
                             const AssetCheck& assets = {});

/// Reads and parses a scene file; read errors are reported the same way.
Result<SceneData> ReadSceneFile(const std::filesystem::path& path,
                                const ProgressCallback& progress = {},
                                const AssetCheck& assets = {});

/// A parsed data-asset file: {"type": "<registered asset class>", "<field>": value, ...}.
struct AssetData {
    const TypeInfo* type = nullptr;
    std::vector<std::pair<const FieldInfo*, FieldValue>> fields;
};

/// Parses and checks asset text, reporting errors like ParseScene. Assets may name other assets
/// but no scene objects.
Result<AssetData> ParseAsset(const std::string& text, const std::string& source,
                             const AssetCheck& assets = {});

/// Makes the asset and sets its fields; names of other assets are looked up with `load`.
/// Main thread only.
std::unique_ptr<Asset> InstantiateAsset(
    const AssetData& data, const std::function<Asset*(const std::string&, std::type_index)>& load);

/// Makes the objects of `data` in `scene` (a scene that is not live yet) and sets their fields,
/// resolving references by path. Main thread only.
void InstantiateScene(const SceneData& data, Scene& scene);

// ---- A piece at a time ----
//
// For loads that run in slices on the main thread (LoadBudget): the same work as ReadSceneFile
// and InstantiateScene, cut into pieces that each return what they cost in budget units.

/// Reads, parses and checks a scene file: the file in one piece, then each element of its
/// "objects" array in a piece of its own (costing the objects it holds), then the references.
/// The result and every message are those of ReadSceneFile: a file that is not laid out as one
/// object holding only "objects", or that fails anywhere, is parsed again whole for its message.
class SceneFileReading {
public:
    SceneFileReading(std::filesystem::path path, AssetCheck assets);
    ~SceneFileReading();
    SceneFileReading(const SceneFileReading&) = delete;
    SceneFileReading& operator=(const SceneFileReading&) = delete;

    bool Done() const;
    /// Does the next piece; its cost in units (at least 1), 0 when done.
    int Step();
    /// From 0 to 1: the part of the file read and parsed.
    float Progress() const;
    /// The outcome, once Done(); called once.
    Result<SceneData> Take();

private:
    struct Steps;
    std::unique_ptr<Steps> steps_;
};

/// InstantiateScene a piece at a time: each piece makes one object with its components, sets
/// one component's fields, or sets one object's active flag. `data` and `scene` (not live)
/// outlive it.
class SceneInstantiation {
public:
    SceneInstantiation(const SceneData& data, Scene& scene);
    ~SceneInstantiation();
    SceneInstantiation(const SceneInstantiation&) = delete;
    SceneInstantiation& operator=(const SceneInstantiation&) = delete;

    bool Done() const;
    /// Does the next piece; 1, its cost in units, or 0 when done.
    int Step();
    /// From 0 to 1.
    float Progress() const;

private:
    struct Steps;
    std::unique_ptr<Steps> steps_;
};

}  // namespace engine
