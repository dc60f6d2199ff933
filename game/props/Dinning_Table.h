#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// The dressing checkpoints' shared counter. It counts for the whole run of the program: a
/// level played again in the same run finds it where the last play left it.
class Dinning_Table final : public engine::Behaviour {
public:
    /// Checkpoints passed since the program started.
    static inline int k = 0;
    /// Whether more than one checkpoint had been passed after the last one.
    static inline bool check = false;
};

}  // namespace game
