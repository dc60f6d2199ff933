#include "engine/ui/Dropdown.h"

#include <algorithm>

namespace engine {

void Dropdown::SetValue(int index) {
    const int last = std::max(0, static_cast<int>(options.size()) - 1);
    const int clamped = std::clamp(index, 0, last);
    if (clamped == value_) {
        return;
    }
    value_ = clamped;
    onValueChanged.Invoke();
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
        listener(value_);
    }
}

std::string Dropdown::captionText() const {
    return options.empty() ? std::string() : options[static_cast<size_t>(value_)];
}

void Dropdown::AddValueListener(std::function<void(int)> listener) {
    listeners_.push_back(std::move(listener));
}

}  // namespace engine
