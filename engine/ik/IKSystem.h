#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class FullBodyBipedIK;
class GrounderFBBIK;
class HandPoser;
class LookAtIK;

/// Runs a world's IK components once per frame, in FramePhase::AfterLateUpdate.
///
/// That phase comes after the Animation phase whatever order the systems were made in, so the
/// IK always starts from the pose the animator wrote this frame, and after LateUpdate, so goals
/// moved by LateUpdate code count this frame. Inside the phase it runs before the camera brain
/// and the audio listener (SystemOrder::IK), so a camera that follows a bone sees the solved pose.
///
/// Within the pass, in this order:
///  1. every FullBodyBipedIK, LookAtIK and HandPoser puts back the animated pose of its bones;
///  2. grounders set the foot effectors from the animated feet;
///  3. look-at IK turns spines and heads;
///  4. full-body IK solves the limbs (hands reach their goals from the turned chest);
///  5. hand posers pose the fingers.
/// Within each step components run in the order they were enabled. An exception in one is
/// logged and the others go on.
class IKSystem final : public WorldSystem {
public:
    explicit IKSystem(World& world);

    /// Called by the components when they are enabled and disabled.
    void Add(FullBodyBipedIK& component);
    void Add(LookAtIK& component);
    void Add(HandPoser& component);
    void Add(GrounderFBBIK& component);
    void Remove(FullBodyBipedIK& component);
    void Remove(LookAtIK& component);
    void Remove(HandPoser& component);
    void Remove(GrounderFBBIK& component);

private:
    void Run();

    std::vector<Ref<FullBodyBipedIK>> bodies_;
    std::vector<Ref<LookAtIK>> lookAts_;
    std::vector<Ref<HandPoser>> posers_;
    std::vector<Ref<GrounderFBBIK>> grounders_;
};

}  // namespace engine
