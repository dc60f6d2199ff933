#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace game {

/// The tag loop of the trigger-volume components: calls `raise` once for each entry of `tags`
/// that `other`'s object bears, so a tag listed twice acts twice. The tags are copied first, so a
/// list that edits them leaves this pass as it began.
inline void ForEachMatchingTag(std::vector<std::string> tags, const engine::Collider& other,
                               const std::function<void()>& raise) {
    for (const std::string& tag : tags) {
        if (other.CompareTag(tag)) {
            raise();
        }
    }
}

}  // namespace game
