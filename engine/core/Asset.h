#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

/// Base of data assets: plain objects (probe settings, abilities, sound clips) that scene
/// objects share by name. Files live at `<content>/assets/<name>.json` and are loaded once per
/// world by the AssetCatalogue; scene fields and event arguments name them.
class Asset : public Object {
public:
    const std::string& name() const { return name_; }

private:
    friend class AssetCatalogue;
    std::string name_;
};

}  // namespace engine
