/*
 * Waking finds the manager and the audio source, and each touch then passes this foot and its own
 * pause length to the manager. The touch flag lives here, but the manager reads it to tell a new
 * touch from a lasting one.
 */
#include "game/guidance/StepTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/guidance/StepsManager.h"

namespace game {

void StepTrigger::Awake() {
    _StepsManager = gameObject().GetComponentInParent<StepsManager>();
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = &gameObject().AddComponent<engine::AudioSource>();
        // A foot's source only plays steps; it must not repeat the last one when re-enabled.
        source->playOnAwake = false;
    }
    StepAudio = source;
    source->spatialBlend = static_cast<float>(m_SoundType);
    // Without a manager the source keeps the volume it already has.
    if (const StepsManager* manager = _StepsManager.Get()) {
        source->volume = manager->StepsVolume;
    }
}

void StepTrigger::OnTriggerEnter(engine::Collider& /*other*/) {
    if (StepsManager* manager = _StepsManager.Get()) {
        manager->EnterStep(*this, Wait);
    }
    // Set only after EnterStep, which shows nothing for a foot whose flag is already set.
    SetHasTrack(true);
}

void StepTrigger::OnTriggerExit(engine::Collider& /*other*/) {
    SetHasTrack(false);
}

namespace {
const bool kRegistered = engine::RegisterType<StepTrigger, engine::Behaviour>(
    "StepTrigger", [](engine::TypeBuilder<StepTrigger>& t) {
        t.Field("m_SoundType", &StepTrigger::m_SoundType).Field("Wait", &StepTrigger::Wait);
    });
}  // namespace

}  // namespace game
