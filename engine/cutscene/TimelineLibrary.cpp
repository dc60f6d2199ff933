/*
 * Answers timeline lookups from a cache, handing it the folder on each call.
 */
#include "engine/cutscene/TimelineLibrary.h"

namespace engine {

std::shared_ptr<const TimelineAsset> TimelineLibrary::Timeline(const std::string& name) {
    return timelines_.Get(world_.Options().contentFolder / "timelines", name);
}

}  // namespace engine
