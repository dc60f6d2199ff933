/*
 * Holds one entry per name in an ordered map and runs its painter under call_once at the first
 * Get, so later asks return the same bitmap's address.
 */
#include "engine/render/TextureRegistry.h"

#include <utility>

namespace engine {

bool TextureRegistry::Register(std::string name, Make make) {
    auto entry = std::make_unique<Entry>();
    entry->make = std::move(make);
    return entries_.emplace(std::move(name), std::move(entry)).second;
}

const Bitmap* TextureRegistry::Get(std::string_view name) const {
    const auto it = entries_.find(name);
    if (it == entries_.end()) {
        return nullptr;
    }
    const Entry& entry = *it->second;
    // If the painter throws, the flag stays unset and the next Get paints again.
    std::call_once(entry.painted, [&entry] { entry.bitmap = entry.make(); });
    return &entry.bitmap;
}

std::vector<std::string_view> TextureRegistry::Names() const {
    std::vector<std::string_view> names;
    names.reserve(entries_.size());
    for (const auto& [name, entry] : entries_) {
        // The views point into the map's keys, so they last as long as the registry.
        names.emplace_back(name);
    }
    return names;
}

TextureRegistry& TextureRegistry::Shared() {
    static TextureRegistry shared;
    return shared;
}

}  // namespace engine
