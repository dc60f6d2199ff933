#pragma once

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

/// Shows a scene load's progress on the loading panel. Loads report 0.9 once the scene has been
/// read, so the bar is full then: the shown fraction is progress / 0.9, clamped to [0, 1]; the
/// label shows it as a whole percentage ("50%"). Empty widgets are skipped.
void ShowLoadingProgress(engine::Slider* bar, engine::Text* label, float progress);

}  // namespace game
