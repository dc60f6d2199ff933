/*
 * Finds assets by name among those already made, then the built-ins registered in code, then the
 * JSON files of the asset folder, and makes a missing one on demand. For a file, Load first runs
 * Check, which follows the assets named inside it without making them, then reads and instantiates
 * it, calling itself for the inner ones. Finished assets are owned by assets_, so pointers handed
 * out hold as long as the catalogue. The built-in table is shared by all catalogues.
 */
#include "engine/scene/AssetCatalogue.h"

#include "engine/core/Log.h"
#include "engine/scene/JsonReader.h"
#include "engine/scene/SceneFile.h"

namespace engine {
namespace {

// Asset names become file names: they must stay inside the asset folder.
bool ValidName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find("..") == std::string::npos &&
           name.front() != '.';
}

std::variant<AssetData, std::string> ReadAsset(const std::filesystem::path& path,
                                               const AssetCheck& assets = {}) {
    std::string text;
    if (auto error = ReadContentFile(path, text)) {
        return std::move(*error);
    }
    return ParseAsset(text, path.string(), assets);
}

struct BuiltIn {
    std::type_index type;
    std::function<std::unique_ptr<Asset>()> make;
};

// Filled during static initialisation and only read afterwards, from any thread.
std::map<std::string, BuiltIn, std::less<>>& BuiltIns() {
    // A static local is built on the first call, so registrations may come from other source files
    // in whatever order their statics are initialised.
    static std::map<std::string, BuiltIn, std::less<>> builtIns;
    return builtIns;
}

std::string TypeName(std::type_index type) {
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    return info != nullptr ? info->name : std::string(type.name());
}

std::optional<std::string> CheckDepth(const std::filesystem::path& folder, const std::string& name,
                                      std::type_index wanted, int depth) {
    if (!ValidName(name)) {
        return "'" + name + "' is not a valid asset name";
    }
    if (auto builtIn = BuiltIns().find(name); builtIn != BuiltIns().end()) {
        const TypeInfo* type = TypeRegistry::Get().Find(builtIn->second.type);
        if (type != nullptr && !type->IsA(wanted)) {
            return "asset '" + name + "' is a " + type->name + ", not a " + TypeName(wanted);
        }
        return std::nullopt;
    }
    // The first asset has depth 0, so a chain of 17 files passes and an 18th is refused. Two
    // assets that name each other end here too, instead of recursing without end.
    if (depth > 16) {
        return "asset '" + name + "' is part of a chain of assets naming each other";
    }
    const std::filesystem::path path = folder / (name + ".json");
    if (std::error_code error; !std::filesystem::exists(path, error)) {
        return "no asset '" + name + "' (" + path.string() + ": cannot be opened)";
    }
    auto parsed = ReadAsset(path, [&folder, depth](const std::string& inner, std::type_index type) {
        return CheckDepth(folder, inner, type, depth + 1);
    });
    if (auto* error = std::get_if<std::string>(&parsed)) {
        return *error;
    }
    const TypeInfo* type = std::get<AssetData>(parsed).type;
    if (!type->IsA(wanted)) {
        return "asset '" + name + "' is a " + type->name + ", not a " + TypeName(wanted);
    }
    return std::nullopt;
}

}  // namespace

AssetCatalogue::AssetCatalogue(World& world) : world_(world) {
}

std::filesystem::path AssetCatalogue::AssetPath(const std::string& name) const {
    return world_.Options().contentFolder / "assets" / (name + ".json");
}

std::optional<std::string> AssetCatalogue::Check(const std::filesystem::path& folder,
                                                 const std::string& name, std::type_index wanted) {
    return CheckDepth(folder, name, wanted, 0);
}

Asset* AssetCatalogue::Load(const std::string& name, std::type_index wanted) {
    auto found = assets_.find(name);
    if (auto builtIn = BuiltIns().find(name);
        found == assets_.end() && builtIn != BuiltIns().end()) {
        std::unique_ptr<Asset> asset = builtIn->second.make();
        asset->name_ = name;
        found = assets_.emplace(name, std::move(asset)).first;
    }
    if (found == assets_.end()) {
        if (auto error = Check(AssetPath(name).parent_path(), name, wanted)) {
            Log::Error("Asset not loaded: " + *error);
            return nullptr;
        }
        // Read again after the check: the file may have changed in between.
        auto parsed = ReadAsset(AssetPath(name));
        if (auto* error = std::get_if<std::string>(&parsed)) {
            Log::Error("Asset not loaded: " + *error);
            return nullptr;
        }
        // Inner assets go through Load and so enter assets_ before this one does; found is set
        // only afterwards.
        auto asset = InstantiateAsset(
            std::get<AssetData>(parsed),
            [this](const std::string& inner, std::type_index type) { return Load(inner, type); });
        asset->name_ = name;
        found = assets_.emplace(name, std::move(asset)).first;
    }
    Asset* asset = found->second.get();
    // Needed for a cached asset too: it may have been loaded as one type and now be wanted as
    // another. It stays cached, and only this call gives nullptr.
    const TypeInfo* type = TypeRegistry::Get().Of(*asset);
    if (type != nullptr && !type->IsA(wanted)) {
        Log::Error("Asset '" + name + "' is a " + type->name + " where another type is wanted.");
        return nullptr;
    }
    return asset;
}

bool AssetCatalogue::RegisterBuiltIn(std::string name, std::type_index type,
                                     std::function<std::unique_ptr<Asset>()> make) {
    // The first registration of a name stays. The constant result lets the initialiser of a static
    // variable make the call.
    BuiltIns().emplace(std::move(name), BuiltIn{type, std::move(make)});
    return true;
}

Asset& AssetCatalogue::Add(const std::string& name, std::unique_ptr<Asset> asset) {
    // When the name is taken, the asset passed in is destroyed and the earlier one is returned, so
    // callers must go on with the result and not with a pointer they kept.
    auto [it, added] = assets_.emplace(name, std::move(asset));
    if (added) {
        it->second->name_ = name;
    } else {
        Log::Warning("An asset named '" + name + "' exists already; the first one stays.");
    }
    return *it->second;
}

}  // namespace engine
