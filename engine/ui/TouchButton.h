#pragma once

#include <string>
#include <vector>

#include "engine/ui/TouchControl.h"

namespace engine {

/// An on-screen button that holds a named Input button while a finger is on it: down when the
/// first finger touches it, up when the last one lifts (wherever it has moved to by then).
class TouchButton final : public TouchControl {
public:
    std::string buttonName = "Jump";

    bool IsPressed() const { return !pointers_.empty(); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;

private:
    void Forget() override { pointers_.clear(); }

    std::vector<PointerId> pointers_;
};

}  // namespace engine
