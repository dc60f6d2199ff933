/*
 * Turns scene-load progress into a slider value and a percentage label.
 */
#include "game/core/LoadingProgress.h"

#include <cmath>
#include <string>

#include "engine/math/Math.h"

namespace game {

void ShowLoadingProgress(engine::Slider* bar, engine::Text* label, float progress) {
    const float shown = engine::Clamp01(progress / 0.9f);
    if (bar != nullptr) {
        bar->SetValue(shown);
    }
    if (label != nullptr) {
        // Rounded, not cut off: progress 0.6 gives 66.7 and shows "67%".
        label->text = std::to_string(std::lround(shown * 100.0f)) + "%";
    }
}

}  // namespace game
