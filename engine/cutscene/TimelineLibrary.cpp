#include "engine/cutscene/TimelineLibrary.h"

#include "engine/core/Log.h"
#include "engine/scene/JsonReader.h"

namespace engine {

std::shared_ptr<const TimelineAsset> TimelineLibrary::Timeline(const std::string& name) {
    if (auto it = timelines_.find(name); it != timelines_.end()) {
        return it->second;
    }
    std::shared_ptr<const TimelineAsset> loaded;
    const std::filesystem::path folder = world_.options().contentFolder / "timelines";
    if (!IsPlainFileName(name)) {
        Log::Error("Timeline '" + name +
                   "' is not a plain file name; timelines are read by name from " +
                   folder.string());
    } else {
        auto result = TimelineAsset::Load(folder / (name + ".json"));
        if (auto* error = std::get_if<std::string>(&result)) {
            Log::Error("Timeline '" + name + "' cannot be used: " + *error);
        } else {
            loaded = std::get<std::shared_ptr<const TimelineAsset>>(std::move(result));
        }
    }
    timelines_.emplace(name, loaded);
    return loaded;
}

}  // namespace engine
