#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class StepTrigger;

/// A humanoid's footsteps. Each foot's StepTrigger reports its touches here; a step looks
/// below the foot and leaves a footprint and a puff of dust on ground, or a splash in water,
/// with a random clip from the foot's own audio source. After every step, whichever foot took
/// it, a short pause ignores all feet, so a foot touching several colliders at once or two feet
/// landing together make one step.
class StepsManager final : public engine::Behaviour {
public:
    /// Footprint particles. Like Dust and WaterSplash: an instance in the scene, or a template
    /// (an object not active in the scene) that the first step copies under this object.
    engine::Ref<engine::ParticleSystem> Tracks;
    engine::Ref<engine::ParticleSystem> Dust;
    engine::Ref<engine::ParticleSystem> WaterSplash;
    /// Volume of every foot's audio source, given when the foot wakes.
    float StepsVolume = 0.2f;
    /// Seconds of the pause of the last step taken.
    float waitforNextStep = 0.2f;
    /// Particles of one dust puff or one splash.
    int DustParticles = 30;
    /// Layers that count as ground, and as water; ground is looked for first.
    engine::LayerMask GroundLayer;
    engine::LayerMask WaterMask;
    /// Local scale of the footprint and dust copies made from templates.
    engine::Vec3 Scale{1.0f, 1.0f, 1.0f};
    /// Ground step sounds, and water step sounds; an empty set is silent.
    std::vector<engine::Ref<engine::AudioClip>> clips;
    std::vector<engine::Ref<engine::AudioClip>> WaterClips;
    /// Metres above the surface at which effects are placed.
    float trackOffset = 0.0085f;
    /// True while the step pause runs.
    bool waitrack = false;
    /// Steps show and play nothing while false; the pause still runs.
    bool active = true;

    /// One step of `foot`: unless a pause runs, starts one of `wait` seconds, then shows and
    /// plays what lies within a metre below the foot.
    void EnterStep(StepTrigger& foot, float wait);
    /// Called from event lists.
    void EnableSteps(bool value);

    void OnDisable() override;

private:
    engine::Routine WaitForStep(float seconds);
    /// Replaces each particle field that names a template by a copy under this object.
    void MakeInstances();
    /// Emits the ground effects; false when no ground lies under the foot.
    bool GroundStep(const engine::Transform& foot, engine::Vec3 down);
    /// Emits the splash; false when no water lies under the foot.
    bool WaterStep(const engine::Transform& foot, engine::Vec3 down);
};

}  // namespace game
