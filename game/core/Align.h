#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

namespace game {

/// Lets event lists move and turn this object exactly onto another.
class Align final : public engine::Behaviour {
public:
    void AlignTransform(engine::Transform* t);
};

}  // namespace game
