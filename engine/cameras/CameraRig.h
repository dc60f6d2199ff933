#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

class Camera;
class CameraBrain;
class VirtualCamera;

/// The cameras of one world: the live virtual cameras in the order they were enabled, the
/// enabled cameras, the brains, and the running shakes. It drives the brains: in
/// FramePhase::FixedStep those that update in fixed steps (after the physics step), in
/// FramePhase::AfterLateUpdate the others (after IK, before the audio listener). Components
/// register themselves when enabled.
class CameraRig final : public WorldSystem {
public:
    explicit CameraRig(World& world);

    /// The live virtual camera of highest Priority; on equal priorities the one enabled last.
    /// nullptr when none is live.
    VirtualCamera* HighestPriority() const;
    /// See Camera::main.
    Camera* MainCamera() const;
    /// The summed shake of the running impulses now, in camera space (x right, y up).
    Vec3 ShakeOffset() const;

private:
    friend class Camera;
    friend class CameraBrain;
    friend class ImpulseSource;
    friend class VirtualCamera;

    struct LiveCamera {
        Ref<VirtualCamera> camera;
        std::uint64_t enabledAt;
    };
    struct Impulse {
        double start;
        float amplitude;
        float frequency;
        float duration;
    };

    void AddVirtualCamera(VirtualCamera& camera);
    void RemoveVirtualCamera(VirtualCamera& camera);
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddBrain(CameraBrain& brain);
    void RemoveBrain(CameraBrain& brain);
    void AddImpulse(float amplitude, float frequency, float duration);
    void UpdateBrains(bool fixedStep);
    /// Game time of the current update: the fixed-step clock inside a fixed step.
    double Now() const;

    World& world_;
    std::vector<LiveCamera> virtualCameras_;
    std::uint64_t enableCount_ = 0;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<CameraBrain>> brains_;
    std::vector<Impulse> impulses_;
};

}  // namespace engine
