#include "game/guidance/StepsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Instantiate.h"
#include "game/guidance/StepTrigger.h"

namespace game {
namespace {

constexpr float kProbeDistance = 1.0f;

engine::Vec3 EffectPosition(const engine::Transform& foot, const engine::RaycastHit& hit,
                            float offset) {
    const engine::Vec3 position = foot.position();
    return {position.x, hit.point.y + offset, position.z};
}

}  // namespace

void StepsManager::EnterStep(StepTrigger& foot, float wait) {
    if (waitrack) {
        return;
    }
    waitforNextStep = wait;
    StartRoutine(WaitForStep(wait));
    MakeInstances();
    // The pause runs even for a step that shows nothing, so a foot that slides from one
    // collider into the next does not make a step at every seam.
    if (!active || foot.HasTrack()) {
        return;
    }
    const engine::Vec3 down = -transform().up();
    const engine::Transform& feet = foot.transform();
    const bool ground = GroundStep(feet, down);
    if (!ground && !WaterStep(feet, down)) {
        return;
    }
    engine::AudioSource* source = foot.StepAudio.Get();
    if (source == nullptr) {
        return;
    }
    const std::vector<engine::Ref<engine::AudioClip>>& set = ground ? clips : WaterClips;
    if (!set.empty()) {
        source->clip =
            set[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(set.size())))];
        source->Play();
    }
}

bool StepsManager::GroundStep(const engine::Transform& foot, engine::Vec3 down) {
    engine::RaycastHit hit;
    // Trigger volumes (zones, water) are not ground, whatever their layer.
    if (!engine::Physics::Raycast(foot.position(), down, hit, kProbeDistance, GroundLayer,
                                  engine::QueryTriggerInteraction::Ignore)) {
        return false;
    }
    const engine::Quat surface = engine::FromToRotation(-foot.forward(), hit.normal);
    const engine::Vec3 position = EffectPosition(foot, hit, trackOffset);
    if (engine::ParticleSystem* tracks = Tracks.Get()) {
        // An oriented particle lies in its own XZ plane, face up: a quarter turn back about X
        // first brings that face onto the foot's back, which the surface rotation turns onto
        // the ground's normal. The print's toe then points where the foot does.
        const engine::Quat print =
            surface * foot.rotation() * engine::AngleAxis(-90.0f, engine::kRight);
        tracks->Emit({position, engine::EulerAngles(print)}, 1);
    }
    if (engine::ParticleSystem* dust = Dust.Get()) {
        dust->transform().SetPositionAndRotation(
            position, surface * engine::AngleAxis(-90.0f, engine::kRight));
        dust->Emit(DustParticles);
    }
    return true;
}

bool StepsManager::WaterStep(const engine::Transform& foot, engine::Vec3 down) {
    engine::RaycastHit hit;
    // Water is often a trigger volume: it counts when the ray meets its surface from above.
    if (!engine::Physics::Raycast(foot.position(), down, hit, kProbeDistance, WaterMask,
                                  engine::QueryTriggerInteraction::Collide)) {
        return false;
    }
    if (engine::ParticleSystem* splash = WaterSplash.Get()) {
        splash->transform().SetPosition(EffectPosition(foot, hit, trackOffset));
        splash->Emit(DustParticles);
    }
    return true;
}

void StepsManager::MakeInstances() {
    for (engine::Ref<engine::ParticleSystem>* field : {&Tracks, &Dust, &WaterSplash}) {
        engine::ParticleSystem* effect = field->Get();
        if (effect == nullptr || effect->gameObject().activeInHierarchy()) {
            continue;
        }
        engine::GameObject& copy = engine::Instantiate(effect->gameObject(), transform());
        if (field != &WaterSplash) {
            copy.transform().SetLocalScale(Scale);
        }
        // A template is often switched off itself; its copy is the working effect.
        copy.SetActive(true);
        *field = copy.GetComponent<engine::ParticleSystem>();
    }
}

void StepsManager::EnableSteps(bool value) {
    active = value;
}

engine::Routine StepsManager::WaitForStep(float seconds) {
    waitrack = true;
    co_await engine::WaitForSeconds(seconds);
    waitrack = false;
}

void StepsManager::OnDisable() {
    // Deactivating the humanoid (for a ride in a vehicle, say) stops the pause's routine before
    // it could end the pause; without this its feet would stay silent once it is back.
    if (!gameObject().activeInHierarchy()) {
        waitrack = false;
    }
}

namespace {
const bool kRegistered = engine::RegisterType<StepsManager, engine::Behaviour>(
    "StepsManager", [](engine::TypeBuilder<StepsManager>& t) {
        t.Field("Tracks", &StepsManager::Tracks)
            .Field("Dust", &StepsManager::Dust)
            .Field("WaterSplash", &StepsManager::WaterSplash)
            .Field("StepsVolume", &StepsManager::StepsVolume)
            .Field("waitforNextStep", &StepsManager::waitforNextStep)
            .Field("DustParticles", &StepsManager::DustParticles)
            .Field("GroundLayer", &StepsManager::GroundLayer)
            .Field("WaterMask", &StepsManager::WaterMask)
            .Field("Scale", &StepsManager::Scale)
            .Field("clips", &StepsManager::clips)
            .Field("WaterClips", &StepsManager::WaterClips)
            .Field("trackOffset", &StepsManager::trackOffset)
            .Field("active", &StepsManager::active);
        t.Method("EnableSteps", &StepsManager::EnableSteps);
    });
}  // namespace

}  // namespace game
