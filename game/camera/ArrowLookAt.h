#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace game {

/// Keeps its object's forward axis pointed at Target (a pointer arrow over the HUD's target).
class ArrowLookAt final : public engine::Behaviour {
public:
    /// The last one started.
    static engine::Ref<ArrowLookAt> instance() { return instance_; }

    engine::Ref<engine::Transform> Target;

    void Start() override;
    void Update() override;

private:
    static inline engine::Ref<ArrowLookAt> instance_;
};

}  // namespace game
