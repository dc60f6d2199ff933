/*
 * Keeps a chosen index and an open flag, and turns pointer releases into changes of either. While
 * the list is open, PointerArea grows to cover the rows, so that releases on them can arrive here;
 * OnPointerUp then works out the row with the same OptionRect geometry. A new choice goes through
 * SetValue, which tells the event list first and the code listeners second.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Screen.h"

namespace engine {

void Dropdown::SetValue(int index) {
    // With no options last is 0, so every index becomes 0.
    const int last = std::max(0, static_cast<int>(options.size()) - 1);
    const int clamped = std::clamp(index, 0, last);
    if (clamped == value_) {
        return;
    }
    value_ = clamped;
    onValueChanged.Invoke();
    // A copy, so that a listener may add another during the loop; the added one is first called on
    // the next change.
    const auto listeners = listeners_;
    for (const auto& listener : listeners) {
        listener(value_);
    }
}

std::string Dropdown::captionText() const {
    // The options may have been edited since the choice was made.
    if (options.empty()) {
        return {};
    }
    return options[std::min(static_cast<size_t>(value_), options.size() - 1)];
}

void Dropdown::AddValueListener(std::function<void(int)> listener) {
    listeners_.push_back(std::move(listener));
}

void Dropdown::Show() {
    expanded_ = !options.empty();
}

RectTransform::Rect Dropdown::OptionRect(const RectTransform::Rect& own, int index) {
    // Example: own from y 100 to 130 gives row 0 as 70 to 100 and row 1 as 40 to 70.
    const float height = own.max.y - own.min.y;
    const float top = own.min.y - height * static_cast<float>(index);
    return {{own.min.x, top - height}, {own.max.x, top}};
}

RectTransform::Rect Dropdown::PointerArea(const RectTransform::Rect& own) const {
    if (!expanded_) {
        return own;
    }
    return {OptionRect(own, static_cast<int>(options.size()) - 1).min, own.max};
}

void Dropdown::OnEnable() {
    gameObject().scene().World().System<PointerInput>().AddTarget(*this);
}

void Dropdown::OnDisable() {
    expanded_ = false;
    if (auto* pointers = gameObject().scene().World().FindSystem<PointerInput>()) {
        pointers->RemoveTarget(*this);
    }
}

void Dropdown::OnPointerUp(const PointerEvent& event) {
    const auto* rect = GetComponent<RectTransform>();
    if (event.cancelled || rect == nullptr) {
        return;
    }
    const RectTransform::Rect own =
        rect->ScreenRect(gameObject().scene().World().System<Screen>().Size());
    if (own.Contains(event.position)) {
        expanded_ ? Hide() : Show();
        return;
    }
    if (!expanded_) {
        return;
    }
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        if (OptionRect(own, i).Contains(event.position)) {
            // Closed before the change is announced, so listeners see IsExpanded() false.
            Hide();
            SetValue(i);
            return;
        }
    }
}

namespace {

const bool kRegistered =
    RegisterType<Dropdown, Behaviour>("Dropdown", [](TypeBuilder<Dropdown>& t) {
        t.Field("options", &Dropdown::options)
            .Field("onValueChanged", &Dropdown::onValueChanged)
            .Method("SetValue", &Dropdown::SetValue);
    });

}  // namespace

}  // namespace engine
