#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"

namespace engine {

/// A list of options of which one is chosen.
class Dropdown final : public Behaviour {
public:
    std::vector<std::string> options;
    /// Raised after the chosen option changes; listeners get the new index.
    EventList onValueChanged;

    int value() const { return value_; }
    /// Chooses an option; out-of-range values are clamped to the list, and choosing the current
    /// option raises nothing.
    void SetValue(int index);
    /// The chosen option's text, or "" with no options.
    std::string captionText() const;
    void AddValueListener(std::function<void(int)> listener);

private:
    int value_ = 0;
    std::vector<std::function<void(int)>> listeners_;
};

}  // namespace engine
