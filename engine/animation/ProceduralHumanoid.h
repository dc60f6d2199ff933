#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

/// Gives its object the procedural humanoid skeleton when it wakes, so that scene files can
/// make characters: the bones appear as child objects named after the bones (see
/// BuildHumanoidRig), for the animator, the IK and the renderer to find. A scene file may name
/// bones among its children to put objects under them: they become the rig's bones.
class ProceduralHumanoid final : public Behaviour {
public:
    /// Standing height in units.
    float height = 1.8f;

    void Awake() override;
};

}  // namespace engine
