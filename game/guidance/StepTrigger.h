#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "game/guidance/SoundType.h"

namespace game {

class StepsManager;

/// A foot's small trigger volume. Whatever collider it starts touching (no tag test) is a step,
/// which the humanoid's StepsManager turns into footprints, dust or a splash and a sound from
/// this foot's own audio source. Needs a trigger collider on its object.
class StepTrigger final : public engine::Behaviour {
public:
    /// Spatial blend of this foot's audio source, set when the foot wakes.
    SoundType m_SoundType = SoundType::TwoDimensionSound;
    /// The first StepsManager on this object or its ancestors when the foot woke; empty when
    /// there was none, and the foot then makes no steps.
    engine::Ref<StepsManager> _StepsManager;
    /// The audio source on this object, or one added when it had none.
    engine::Ref<engine::AudioSource> StepAudio;
    /// Seconds of the pause after a step that this foot starts.
    float Wait = 0.2f;

    /// True while the foot is inside a collider: set after a touch, cleared when any collider
    /// leaves.
    bool HasTrack() const { return hastrack; }
    void SetHasTrack(bool value) { hastrack = value; }

    /// Finds the manager and the audio source, and sets the source's spatial blend and volume.
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool hastrack = false;
};

}  // namespace game
