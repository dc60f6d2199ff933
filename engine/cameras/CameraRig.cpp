/*
 * Keeps one world's lists of cameras, brains and shakes, and drives the brains from two frame
 * phases. The lists hold Refs, so every walk resolves each entry again and skips what is gone or
 * inactive. Both phase hooks end in UpdateBrains, which computes a single shake offset for the
 * pass and gives it, with that phase's time step, to the brains that belong to the phase. Impulses
 * are stamped by Now when added, summed by ShakeOffset and dropped in the late pass.
 */
#include "engine/cameras/CameraRig.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/cameras/Camera.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/GameObject.h"

namespace engine {

// The hooks capture this rig's address, so it must stay in place for as long as the world can run
// them.
CameraRig::CameraRig(World& world) : world_(world) {
    world.AddPhaseHook(FramePhase::FixedStep, SystemOrder::CameraBrain,
                       [this] { UpdateBrains(true); });
    world.AddPhaseHook(FramePhase::AfterLateUpdate, SystemOrder::CameraBrain,
                       [this] { UpdateBrains(false); });
}

// ---- Registration ----

void CameraRig::AddVirtualCamera(VirtualCamera& camera) {
    // Removing first keeps a single entry per camera. The new entry gets a higher number: if A
    // holds 1 and B holds 2 at equal priority, B wins, but enabling A again gives it 3 and A wins.
    RemoveVirtualCamera(camera);
    virtualCameras_.push_back({Ref<VirtualCamera>(camera), ++enableCount_});
}

void CameraRig::RemoveVirtualCamera(VirtualCamera& camera) {
    const Ref<VirtualCamera> ref(camera);
    std::erase_if(virtualCameras_, [&ref](const LiveCamera& live) { return live.camera == ref; });
}

void CameraRig::AddCamera(Camera& camera) {
    RemoveCamera(camera);
    cameras_.emplace_back(camera);
}

void CameraRig::RemoveCamera(Camera& camera) {
    std::erase(cameras_, Ref<Camera>(camera));
}

void CameraRig::AddBrain(CameraBrain& brain) {
    RemoveBrain(brain);
    brains_.emplace_back(brain);
}

void CameraRig::RemoveBrain(CameraBrain& brain) {
    std::erase(brains_, Ref<CameraBrain>(brain));
}

// ---- Queries ----

VirtualCamera* CameraRig::HighestPriority() const {
    VirtualCamera* best = nullptr;
    std::uint64_t bestEnabledAt = 0;
    for (const LiveCamera& live : virtualCameras_) {
        VirtualCamera* camera = live.camera.Get();
        if (camera == nullptr || !camera->IsActiveAndEnabled()) {
            continue;
        }
        if (best == nullptr || camera->Priority > best->Priority ||
            (camera->Priority == best->Priority && live.enabledAt > bestEnabledAt)) {
            best = camera;
            bestEnabledAt = live.enabledAt;
        }
    }
    return best;
}

Camera* CameraRig::MainCamera() const {
    Camera* first = nullptr;
    for (const Ref<Camera>& ref : cameras_) {
        Camera* camera = ref.Get();
        if (camera == nullptr || !camera->IsActiveAndEnabled()) {
            continue;
        }
        // A tagged camera ends the search wherever it stands in the list; the earliest active one
        // is only the fallback.
        if (camera->CompareTag("MainCamera")) {
            return camera;
        }
        if (first == nullptr) {
            first = camera;
        }
    }
    return first;
}

// ---- Shakes ----

void CameraRig::AddImpulse(float amplitude, float frequency, float duration) {
    // A negative amplitude is let through and merely mirrors the shake.
    if (duration > 0.0f && amplitude != 0.0f) {
        impulses_.push_back({Now(), amplitude, frequency, duration});
    }
}

double CameraRig::Now() const {
    const TimeState& clock = world_.Clock();
    return clock.inFixedStep ? clock.fixedTime : clock.time;
}

Vec3 CameraRig::ShakeOffset() const {
    constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
    const double now = Now();
    Vec3 offset(0.0f);
    for (const Impulse& impulse : impulses_) {
        // The subtraction is done in double and only the small difference narrowed, so precision
        // holds up in long sessions. It can be negative when the stamp came from the other clock,
        // hence the lower bound below.
        const float t = static_cast<float>(now - impulse.start);
        if (t < 0.0f || t >= impulse.duration) {
            continue;
        }
        // A quadratic fade, and two sines of unrelated frequencies so the shake does not
        // trace a line.
        const float fade = (1.0f - t / impulse.duration) * (1.0f - t / impulse.duration);
        const float phase = kTau * impulse.frequency * t;
        // Halfway through, the fade is 0.5 * 0.5 = 0.25, so an amplitude of 0.25 moves the view by
        // at most 0.0625 units per axis.
        offset += impulse.amplitude * fade *
                  Vec3(std::sin(phase + 0.5f), std::sin(1.37f * phase + 1.9f), 0.0f);
    }
    return offset;
}

// ---- Driving the brains ----

void CameraRig::UpdateBrains(bool fixedStep) {
    if (!fixedStep) {
        // Expired impulses may linger until this pass, since ShakeOffset skips them by age anyway.
        const double now = Now();
        std::erase_if(impulses_, [now](const Impulse& impulse) {
            return now - impulse.start >= impulse.duration;
        });
    }
    const Vec3 shake = ShakeOffset();
    const float dt = fixedStep ? world_.Clock().fixedDeltaTime : world_.Clock().deltaTime;
    // A brain's update may enable or disable others: walk a copy.
    const std::vector<Ref<CameraBrain>> brains = brains_;
    for (const Ref<CameraBrain>& ref : brains) {
        CameraBrain* brain = ref.Get();
        // Checked at each brain's turn, because an earlier brain's update may have disabled this
        // one.
        if (brain == nullptr || !brain->IsActiveAndEnabled() ||
            brain->UpdatesInFixedStep() != fixedStep) {
            continue;
        }
        World::Guarded(brain, "CameraBrain update", [&] { brain->UpdateBrain(dt, shake); });
    }
}

}  // namespace engine
