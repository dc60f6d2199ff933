#pragma once

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Transform;

// Tweens of the values that HUD and scene code animate most, on the current world's
// TweenSystem. Each goes from the value as it stands when the tween begins (after its delay)
// to the given end over `duration` seconds, and belongs to the component it writes.

/// The opacity of a canvas group.
Tween& TweenFade(CanvasGroup& group, float to, float duration);
/// The local scale of a transform (for a widget, the HUD applies it around the widget's pivot).
Tween& TweenScale(Transform& transform, Vec3 to, float duration);

}  // namespace engine
