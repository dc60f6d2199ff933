#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/Asset.h"
#include "engine/core/Result.h"
#include "engine/core/World.h"

namespace engine {

/// The world's data assets by name: loaded from `<content>/assets/<name>.json` on first use, or
/// added by code. Assets live as long as the world. Main thread only.
class AssetCatalogue final : public WorldSystem {
public:
    explicit AssetCatalogue(World& world);

    /// The asset of this name if it is of type `wanted` (or derived from it); loads it on first
    /// use. A missing or broken file is an error in the log and gives nullptr.
    Asset* Load(const std::string& name, std::type_index wanted);
    template <class T>
    T* Load(const std::string& name) {
        return dynamic_cast<T*>(Load(name, typeid(T)));
    }
    /// Adds an asset made in code under `name`, replacing none: the first of a name stays.
    Asset& Add(const std::string& name, std::unique_ptr<Asset> asset);

    /// Registers, during static initialisation, an asset that every world makes in code (the
    /// synthesised sounds): Load makes it on first use and Check accepts its name, so scene files
    /// and event arguments name it like a file asset. A file of the same name is never read.
    static bool RegisterBuiltIn(std::string name, std::type_index type,
                                std::function<std::unique_ptr<Asset>()> make);

    /// The file an asset of this name is read from.
    std::filesystem::path AssetPath(const std::string& name) const;
    /// Checks, without making anything, that the asset file exists, parses and has a type that
    /// is `wanted` or derives from it; the error otherwise. Safe off the main thread.
    static Result<void> Check(const std::filesystem::path& folder, const std::string& name,
                              std::type_index wanted);

private:
    World& world_;
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets_;
};

}  // namespace engine
