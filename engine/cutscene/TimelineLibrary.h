#pragma once

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/cutscene/TimelineAsset.h"
#include "engine/scene/ContentCache.h"

namespace engine {

/// The world's timeline assets by name, read from `<content>/timelines/<name>.json` on first
/// use and kept for the world's life. Main thread only.
class TimelineLibrary final : public WorldSystem {
public:
    explicit TimelineLibrary(World& world) : world_(world) {}

    /// The timeline of this name, or nullptr when the file is missing or broken: the error is
    /// in the log once, naming the file, the place in it and what was expected.
    std::shared_ptr<const TimelineAsset> Timeline(const std::string& name);

private:
    World& world_;
    ContentCache<TimelineAsset> timelines_{"Timeline"};
};

}  // namespace engine
