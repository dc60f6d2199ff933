#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// Marks its object, while active, as the guide line's target (see PathManager::FindPath).
class PathTarget final : public engine::Behaviour {};

}  // namespace game
