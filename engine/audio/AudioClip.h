#pragma once

#include "engine/scene/Asset.h"

namespace engine {

/// A piece of sound, shared by name like every data asset.
class AudioClip final : public Asset {
public:
    /// Seconds.
    float length = 0.0f;
};

}  // namespace engine
