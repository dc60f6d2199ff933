#pragma once

#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ik/AnimatedPose.h"

namespace engine {

/// Gives a hand's fingers the pose of another hierarchy (a pose source holding a grip, a point,
/// a fist).
///
/// Put it on the hand bone (or the hand's object). Every object under the hand is a finger
/// joint; each is matched to the pose source's child of the same name, or, when there is none,
/// to the child at the same index, and the same is done for their children in turn. A matched
/// joint's local rotation is blended from its animated rotation to the source's by `weight`.
/// Objects that match nothing (a prop held in the hand) are left alone.
///
/// When it runs: once per frame in FramePhase::AfterLateUpdate, after FullBodyBipedIK (see
/// IKSystem), and only while enabled and with a pose source. Each solve starts from the animated
/// pose; disabling it or emptying `poseRoot` puts the animated pose back.
class HandPoser final : public Behaviour {
public:
    /// The pose source whose children are copied; empty: the fingers keep the animated pose.
    Ref<Transform> poseRoot;
    /// How far the fingers take the pose: 0 none, 1 all of it. Values outside [0, 1] act as the
    /// nearest end.
    float weight = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class IKSystem;

    void BeginFrame();
    void Solve();

    /// Pairs of (finger joint, pose source joint), parents before children.
    std::vector<std::pair<Transform*, Transform*>> Match() const;

    AnimatedPose pose_;
};

}  // namespace engine
