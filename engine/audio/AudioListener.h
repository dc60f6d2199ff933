#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

/// The ears of the world, on the camera or the player: positioned sounds are heard from its
/// object's position and panned by its right vector. With several enabled listeners the first
/// enabled is used; with none, the world's origin listens facing +z.
class AudioListener final : public Behaviour {
public:
    /// The current world's listener volume, 0 to 1, applied to everything it plays; it holds
    /// across scene loads until set again. 0 silences all sound.
    static float volume();
    /// Clamps to [0, 1]. Takes effect in the next mixed frames.
    static void SetVolume(float value);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
