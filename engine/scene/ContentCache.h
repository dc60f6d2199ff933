#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/serialization/JsonReader.h"

namespace engine {

/// Content files of one kind read by name from one folder (`<folder>/<name>.json`) on first use
/// and kept: animator controllers, timelines. T provides a static
/// `Load(path) -> Result<std::shared_ptr<const T>>`. A name that is not a
/// plain file name, a missing file or a broken one is an error in the log, once, and reads as
/// nullptr from then on. Main thread only.
template <class T>
class ContentCache {
public:
    /// `what` names the kind in messages ("Animator controller", "Timeline").
    explicit ContentCache(std::string what) : what_(std::move(what)) {}

    std::shared_ptr<const T> Get(const std::filesystem::path& folder, const std::string& name) {
        if (auto it = items_.find(name); it != items_.end()) {
            return it->second;
        }
        std::shared_ptr<const T> loaded;
        if (!IsPlainFileName(name)) {
            Log::Error(what_ + " '" + name +
                       "' is not a plain file name; they are read by name from " + folder.string());
        } else {
            auto result = T::Load(folder / (name + ".json"));
            if (!result) {
                Log::Error(what_ + " '" + name + "' cannot be used: " + result.Error());
            } else {
                loaded = std::move(result).Value();
            }
        }
        items_.emplace(name, loaded);
        return loaded;
    }

private:
    std::string what_;
    std::map<std::string, std::shared_ptr<const T>, std::less<>> items_;
};

}  // namespace engine
