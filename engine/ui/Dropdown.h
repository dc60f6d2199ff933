#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// A list of options of which one is chosen. A tap on it opens the list below it, one row per
/// option as tall as the drop-down itself; a tap on a row chooses that option and closes the
/// list; a tap on the drop-down, or anywhere else, closes it again.
class Dropdown final : public Behaviour, public PointerHandler {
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

    bool IsExpanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }
    /// Row `index` of the open list, below `own` (the drop-down's rectangle on screen).
    static RectTransform::Rect OptionRect(const RectTransform::Rect& own, int index);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerUp(const PointerEvent& event) override;
    RectTransform::Rect PointerArea(const RectTransform::Rect& own) const override;
    bool IsOnTop() const override { return expanded_; }
    void OnPointerDownElsewhere() override { Hide(); }

private:
    int value_ = 0;
    bool expanded_ = false;
    std::vector<std::function<void(int)>> listeners_;
};

}  // namespace engine
