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

}  // namespace engine
